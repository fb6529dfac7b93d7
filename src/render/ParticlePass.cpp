// Particle sprites: each living particle becomes two triangles streamed into one buffer per frame.
#include "render/ParticlePass.h"

#include <algorithm>
#include <cstddef>

#include "render/Shaders.h"

namespace vt {

ParticlePass::~ParticlePass() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
}

bool ParticlePass::Init(std::string* error) {
  if (!shader_.Build("particle", shaders::kParticleVertex, shaders::kParticleFragment, error)) return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  FloatAttribute(0, 3, sizeof(Vertex), offsetof(Vertex, centre));
  FloatAttribute(1, 2, sizeof(Vertex), offsetof(Vertex, corner));
  FloatAttribute(2, 1, sizeof(Vertex), offsetof(Vertex, size));
  FloatAttribute(3, 4, sizeof(Vertex), offsetof(Vertex, color));
  glBindVertexArray(0);
  return true;
}

void ParticlePass::Draw(const std::vector<const ParticleSystem*>& systems, const Mat4& viewProj, Vec3 right,
                        Vec3 up) {
  vertices_.clear();
  static constexpr Vec2 kCorners[6] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f},
                                       {-0.5f, -0.5f}, {0.5f, 0.5f},  {-0.5f, 0.5f}};
  for (const ParticleSystem* system : systems) {
    system->Evaluate(scratch_);
    for (const ParticleSystem::Particle& p : scratch_) {
      if (p.color.w <= 0.001f || p.size <= 0) continue;
      for (Vec2 corner : kCorners) vertices_.push_back({p.position, corner, p.size, p.color});
    }
  }
  if (vertices_.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  size_t bytes = vertices_.size() * sizeof(Vertex);
  capacity_ = std::max(capacity_, bytes);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr,
               GL_STREAM_DRAW);  // a fresh buffer
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());

  shader_.Use();
  glUniformMatrix4fv(shader_.Uniform("uViewProj"), 1, GL_FALSE, viewProj.m);
  glUniform3f(shader_.Uniform("uRight"), right.x, right.y, right.z);
  glUniform3f(shader_.Uniform("uUp"), up.x, up.y, up.z);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // sparkles add light
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  glDepthMask(GL_TRUE);
}

}  // namespace vt
