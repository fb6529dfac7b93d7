// Flat rectangles in the scene: the soft shadows under everything that casts one, gathered into one
// vertex stream a frame, and the program that also draws the unlit highlights.
#pragma once

#include <string>
#include <vector>

#include "platform/math/Matrix4.h"
#include "platform/math/Vector.h"
#include "render/Gl.h"
#include "render/Shader.h"

namespace vt {

class FlatPass {
 public:
  FlatPass() = default;
  ~FlatPass();
  FlatPass(const FlatPass&) = delete;
  FlatPass& operator=(const FlatPass&) = delete;

  bool Init(std::string* error);

  void ClearShadows() {
    vertices_.clear();
    uploaded_ = false;
  }
  // A shadow lying in the plane z = depth (facing the viewer): a rectangle of that centre and half size
  // whose edge fades out over soft on each side; strength is how far towards the shadows' colour it goes
  // at its darkest. Nothing is drawn inside the hole (the caster's own footprint, which hides it anyway).
  void AddShadow(Vec2 centre, Vec2 half, float depth, float soft, float strength, Vec2 holeLo = {},
                 Vec2 holeHi = {});
  // Draws the shadows gathered (or count vertices of them from first on), blended over what is drawn,
  // hidden by anything in front of them (uploads them the first time after they were gathered); color is
  // what they multiply by at full strength.
  void DrawShadows(const Mat4& viewProj, Vec3 color, size_t first = 0,
                   size_t count = static_cast<size_t>(-1));
  // How many vertices the shadows gathered so far take: where the next one starts.
  size_t ShadowVertices() const { return vertices_.size(); }

  // Makes the program current for an unlit mesh in that colour (premultiplied by nothing; alpha blends).
  void UseForMesh(const Mat4& viewProj, Vec4 color);
  void SetModel(const Mat4& model) const;

 private:
  void AddPiece(Vec2 lo, Vec2 hi, Vec2 centre, Vec2 half, float depth, float soft, float strength);
  struct Vertex {
    Vec3 position;
    Vec2 rect;
    Vec2 half;
    float soft;
    float strength;
  };

  Shader shader_;
  GLint viewProj_ = -1, model_ = -1, color_ = -1;
  GLuint vao_ = 0, vbo_ = 0;
  size_t capacity_ = 0;
  std::vector<Vertex> vertices_;
  bool uploaded_ = false;
};

}  // namespace vt
