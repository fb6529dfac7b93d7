// Particle sprites: each living particle becomes two triangles streamed into one buffer per frame.
#include "render/ParticlePass.h"

#include <algorithm>
#include <cstddef>

#include "platform/core/Log.h"
#include "render/Fingerprint.h"
#include "render/Shaders.h"

namespace vt {

// Gather turns the systems' particles into one vertex list in memory, and Draw streams that list
// to the GPU and draws it in at most two calls. Vertices blended over the scene come first and
// additive ones after, with overCount_ as the border between the two calls. Init must have run
// before Draw, which needs its vertex array and buffer. Gather resets uploaded_, so the first Draw
// after it uploads and later ones reuse the buffer.
ParticlePass::~ParticlePass() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
}

bool ParticlePass::Init(std::string*) {
  // The program is built when particles first show (the win), not held by a game that has none yet.
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Locations 0 to 3 match the layout qualifiers in kParticleVertex, so both change together.
  FloatAttribute(0, 3, sizeof(Vertex), offsetof(Vertex, centre));
  FloatAttribute(1, 2, sizeof(Vertex), offsetof(Vertex, corner));
  FloatAttribute(2, 1, sizeof(Vertex), offsetof(Vertex, size));
  FloatAttribute(3, 4, sizeof(Vertex), offsetof(Vertex, color));
  glBindVertexArray(0);
  return true;
}

const std::vector<ParticlePass::Spread>& ParticlePass::Gather(
    const std::vector<const ParticleSystem*>& systems) {
  vertices_.clear();
  spreads_.clear();
  uploaded_ = false;
  // kParticleVertex scales these by the particle's size, so with unit camera axes a corner lies
  // about 0.71 of the size from the centre: for size 2 that is 1.41, inside the margin of 2 the
  // box takes.
  static constexpr Vec2 kCorners[6] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f},
                                       {-0.5f, -0.5f}, {0.5f, 0.5f},  {-0.5f, 0.5f}};
  // The laid-over flakes first, then the sparkles that add light on top.
  std::vector<const ParticleSystem*> ordered;
  for (bool additive : {false, true})
    for (const ParticleSystem* system : systems)
      if (system->additive == additive) ordered.push_back(system);
  overCount_ = 0;
  for (const ParticleSystem* system : ordered) {
    system->Evaluate(scratch_);
    size_t first = vertices_.size();
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (const ParticleSystem::Particle& p : scratch_) {
      if (p.color.w <= 0.001f || p.size <= 0) continue;
      for (Vec2 corner : kCorners) vertices_.push_back({p.position, corner, p.size, p.color});
      // A sprite facing the camera stays within its size of its centre.
      lo = {std::min(lo.x, p.position.x - p.size), std::min(lo.y, p.position.y - p.size),
            std::min(lo.z, p.position.z - p.size)};
      hi = {std::max(hi.x, p.position.x + p.size), std::max(hi.y, p.position.y + p.size),
            std::max(hi.z, p.position.z + p.size)};
    }
    // Blended systems all come first, so the last of them leaves the border here: 3 flakes and 2
    // sparkles showing give 18 of 30 vertices, and the second call starts at 18.
    if (!system->additive) overCount_ = vertices_.size();
    if (vertices_.size() == first) continue;
    Fingerprint look;
    look.Bytes(vertices_.data() + first, (vertices_.size() - first) * sizeof(Vertex));
    spreads_.push_back({system, lo, hi, look.Value()});
  }
  return spreads_;
}

void ParticlePass::Draw(const Mat4& viewProj, Vec3 right, Vec3 up) {
  if (vertices_.empty() || failed_) return;
  if (!shader_.Id()) {
    std::string error;
    failed_ = !shader_.Build("particle", shaders::kParticleVertex, shaders::kParticleFragment, &error);
    // A failed build is remembered, so later frames return at once instead of compiling and
    // logging again.
    if (failed_) {
      Log::Error(error + "; particles are not drawn");
      return;
    }
  }
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  if (!uploaded_) {  // once a frame, however many rectangles are redrawn
    size_t bytes = vertices_.size() * sizeof(Vertex);
    capacity_ = std::max(capacity_, bytes);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr,
                 GL_STREAM_DRAW);  // a fresh buffer
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    uploaded_ = true;
  }

  shader_.Use();
  glUniformMatrix4fv(shader_.Uniform("uViewProj"), 1, GL_FALSE, viewProj.m);
  glUniform3f(shader_.Uniform("uRight"), right.x, right.y, right.z);
  glUniform3f(shader_.Uniform("uUp"), up.x, up.y, up.z);
  glEnable(GL_DEPTH_TEST);
  // Sprites are tested against the depth already drawn but write none, so a faded edge can't hide
  // a sprite drawn after it.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBindVertexArray(vao_);
  if (overCount_ > 0) {
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(overCount_));
  }
  if (vertices_.size() > overCount_) {
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // sparkles add light
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(overCount_),
                 static_cast<GLsizei>(vertices_.size() - overCount_));
  }
  // glClear leaves depth alone while the mask is off, so it has to be on again before the next
  // clear.
  glDepthMask(GL_TRUE);
}

}  // namespace vt
