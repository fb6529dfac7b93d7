// 4x4 float matrices for transforms and projection: column-major storage, column vectors (p' = M * p).
#pragma once

#include <optional>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace vt {

struct Mat4 {
  float m[16] = {};  // element (row r, column c) is m[c * 4 + r]; laid out as OpenGL expects

  static Mat4 Identity();
  static Mat4 Translate(Vec3 t);
  static Mat4 Scale(Vec3 s);
  static Mat4 FromQuat(Quat q);                               // q is normalized first
  static Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale);  // scale first, then rotate, then move
  // Left-handed view space (x right, y up, looking along +z) to GL clip space: view z in [nearZ, farZ]
  // maps to NDC z in [-1, 1] and clip w is the view z, ready for glDepthFunc(GL_LESS).
  static Mat4 PerspectiveLH(float fovYDegrees, float aspect, float nearZ, float farZ);

  float& operator()(int row, int col) { return m[col * 4 + row]; }
  float operator()(int row, int col) const { return m[col * 4 + row]; }
  Vec4 Row(int r) const { return {m[r], m[4 + r], m[8 + r], m[12 + r]}; }
  Vec4 Column(int c) const { return {m[c * 4], m[c * 4 + 1], m[c * 4 + 2], m[c * 4 + 3]}; }

  Mat4 operator*(const Mat4& o) const;
  Vec4 operator*(Vec4 v) const;
  bool operator==(const Mat4&) const = default;

  Vec3 TransformPoint(Vec3 p) const;   // M * (p, 1), divided by the resulting w (1 for affine matrices)
  Vec3 TransformVector(Vec3 v) const;  // M * (v, 0): no translation
  Mat4 Transpose() const;
  std::optional<Mat4> TryInverse() const;  // none when the matrix is singular
  Mat4 Inverse() const;                    // a singular matrix gives the zero matrix
};

}  // namespace vt
