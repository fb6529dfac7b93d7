// Soft shadows as blended rectangles (one upload a frame) and unlit meshes.
#include "render/FlatPass.h"

#include <algorithm>
#include <cstddef>

#include "render/Shaders.h"

namespace vt {

// Either name stays 0 when Init fails before making it, so only names that exist are deleted; the
// GL context must still be current.
FlatPass::~FlatPass() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
}

bool FlatPass::Init(std::string* error) {
  if (!shader_.Build("flat", shaders::kFlatVertex, shaders::kFlatFragment, error)) return false;
  viewProj_ = shader_.Uniform("uViewProj");
  model_ = shader_.Uniform("uModel");
  color_ = shader_.Uniform("uColor");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  // The vertex array records the buffer with each attribute, so DrawShadows only has to bind the
  // array to draw. The buffer has no storage until the first upload.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  FloatAttribute(0, 3, sizeof(Vertex), offsetof(Vertex, position));
  FloatAttribute(1, 2, sizeof(Vertex), offsetof(Vertex, rect));
  FloatAttribute(2, 2, sizeof(Vertex), offsetof(Vertex, half));
  FloatAttribute(3, 1, sizeof(Vertex), offsetof(Vertex, soft));
  FloatAttribute(4, 1, sizeof(Vertex), offsetof(Vertex, strength));
  glBindVertexArray(0);
  return true;
}

// Cuts the ring around the hole into up to four pieces. With centre 0, half 1 and soft 0.2, the
// outer rectangle spans -1.2 to 1.2; a hole from -0.5 to 0.5 leaves strips 0.7 wide.
void FlatPass::AddShadow(Vec2 centre, Vec2 half, float depth, float soft, float strength, Vec2 holeLo,
                         Vec2 holeHi) {
  Vec2 lo = centre - half - Vec2{soft, soft}, hi = centre + half + Vec2{soft, soft};
  // Clipped to the outer rectangle so no piece reaches beyond it. A hole entirely outside turns
  // inside out here and the shadow is then drawn whole.
  holeLo = {std::max(holeLo.x, lo.x), std::max(holeLo.y, lo.y)};
  holeHi = {std::min(holeHi.x, hi.x), std::min(holeHi.y, hi.y)};
  if (holeHi.x <= holeLo.x || holeHi.y <= holeLo.y) {
    AddPiece(lo, hi, centre, half, depth, soft, strength);
    return;
  }
  // Below and above the hole across the whole width, then left and right of it.
  AddPiece(lo, {hi.x, holeLo.y}, centre, half, depth, soft, strength);
  AddPiece({lo.x, holeHi.y}, hi, centre, half, depth, soft, strength);
  AddPiece({lo.x, holeLo.y}, {holeLo.x, holeHi.y}, centre, half, depth, soft, strength);
  AddPiece({holeHi.x, holeLo.y}, {hi.x, holeHi.y}, centre, half, depth, soft, strength);
}

// Offsets are measured from the whole shadow's centre, not the piece's, so the fade runs on
// unbroken across the cuts.
void FlatPass::AddPiece(Vec2 lo, Vec2 hi, Vec2 centre, Vec2 half, float depth, float soft, float strength) {
  // An empty piece adds no vertices, so a shadow's vertex count varies; ranges have to come from
  // ShadowVertices.
  if (hi.x - lo.x <= 1e-5f || hi.y - lo.y <= 1e-5f) return;
  Vec2 corners[6] = {lo, {hi.x, lo.y}, hi, lo, hi, {lo.x, hi.y}};
  for (Vec2 p : corners) vertices_.push_back({{p.x, p.y, depth}, p - centre, half, soft, strength});
}

void FlatPass::DrawShadows(const Mat4& viewProj, Vec3 color, size_t first, size_t count) {
  if (first >= vertices_.size()) return;
  // The earlier test on first keeps this subtraction from wrapping. The default count is cut to
  // the rest: of 30 vertices, first 24 leaves 6.
  count = std::min(count, vertices_.size() - first);
  if (count == 0) return;
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The whole stream goes up even when a range is asked for, so later ranges need no upload. All
  // shadows must be added before the first draw, as only ClearShadows resets the flag.
  if (!uploaded_) {
    size_t bytes = vertices_.size() * sizeof(Vertex);
    if (bytes > capacity_) {
      capacity_ = std::max(bytes, capacity_ * 2);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    uploaded_ = true;
  }
  shader_.Use();
  glUniformMatrix4fv(viewProj_, 1, GL_FALSE, viewProj.m);
  // Shadow vertices are already in world space, and a mesh drawn earlier may have left its own
  // matrix in this program.
  SetModel(Mat4::Identity());
  glUniform3f(color_, color.x, color.y, color.z);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Shadows test depth without writing it, so they hide nothing drawn after them.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);  // darkens by multiplying
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
  glDepthMask(GL_TRUE);
}

void FlatPass::UseForMesh(const Mat4& viewProj, Vec4 color) {
  shader_.Use();
  glUniformMatrix4fv(viewProj_, 1, GL_FALSE, viewProj.m);
  // A mesh's vertex array feeds the position; the rest are constant: a full rectangle in that colour.
  glVertexAttrib1f(3, 0);
  glVertexAttrib1f(4, color.w);
  glUniform3f(color_, color.x, color.y, color.z);
}

// Sets the uniform of whichever program is current, so UseForMesh must come first.
void FlatPass::SetModel(const Mat4& model) const { glUniformMatrix4fv(model_, 1, GL_FALSE, model.m); }

}  // namespace vt
