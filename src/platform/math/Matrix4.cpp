// 4x4 matrix construction, products and the general inverse.
#include "platform/math/Matrix4.h"

#include <cmath>
#include <numbers>

namespace vt {

// Builds transforms and projections, multiplies them and inverts them. Every builder starts from a
// zero-filled or identity matrix and sets just the elements that differ, so the zero initializer
// of m matters. Products apply the right operand first, and translation sits in m[12] to m[14].
// Inversion goes through TryInverse, which reports failure, while Inverse turns that failure into
// a zero matrix.
Mat4 Mat4::Identity() {
  Mat4 r;
  r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1;
  return r;
}

Mat4 Mat4::Translate(Vec3 t) {
  Mat4 r = Identity();
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  return r;
}

Mat4 Mat4::Scale(Vec3 s) {
  Mat4 r;
  r.m[0] = s.x;
  r.m[5] = s.y;
  r.m[10] = s.z;
  r.m[15] = 1;
  return r;
}

Mat4 Mat4::FromQuat(Quat q) {
  // The products below describe a rotation only for a unit quaternion; one of zero length becomes
  // the identity here.
  q = q.Normalized();
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  Mat4 r = Identity();
  // Each column is the image of one axis. For 90 degrees about z (z = w = 0.7071) the first column
  // is (0, 1, 0), so x turns into y.
  r(0, 0) = 1 - 2 * (yy + zz);
  r(0, 1) = 2 * (xy - wz);
  r(0, 2) = 2 * (xz + wy);
  r(1, 0) = 2 * (xy + wz);
  r(1, 1) = 1 - 2 * (xx + zz);
  r(1, 2) = 2 * (yz - wx);
  r(2, 0) = 2 * (xz - wy);
  r(2, 1) = 2 * (yz + wx);
  r(2, 2) = 1 - 2 * (xx + yy);
  return r;
}

Mat4 Mat4::TRS(Vec3 position, Quat rotation, Vec3 scale) {
  Mat4 r = FromQuat(rotation);
  for (int row = 0; row < 3; ++row) {
    // Scaling the columns of the rotation equals multiplying by a scale matrix on the right, so
    // this gives Translate * FromQuat * Scale without the two full products.
    r(row, 0) *= scale.x;
    r(row, 1) *= scale.y;
    r(row, 2) *= scale.z;
  }
  r.m[12] = position.x;
  r.m[13] = position.y;
  r.m[14] = position.z;
  return r;
}

Mat4 Mat4::PerspectiveLH(float fovYDegrees, float aspect, float nearZ, float farZ) {
  // The cotangent of half the field of view, 1 at 90 degrees; a narrower angle gives a larger
  // factor and so a larger image.
  float f = 1.0f / std::tan(fovYDegrees * std::numbers::pi_v<float> / 360.0f);
  Mat4 r;
  r(0, 0) = f / aspect;
  r(1, 1) = f;
  // These two terms send nearZ to -1 and farZ to 1 once divided by w. With planes 1 and 3 they are
  // 2 and -3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 = 1. The planes must differ, or the
  // division is by zero.
  r(2, 2) = (farZ + nearZ) / (farZ - nearZ);
  r(2, 3) = -2.0f * farZ * nearZ / (farZ - nearZ);
  // Copies view z into clip w, which produces the perspective divide; r(3, 3) therefore stays 0
  // instead of 1.
  r(3, 2) = 1.0f;
  return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += (*this)(row, k) * o(k, c);
      r(row, c) = s;
    }
  return r;
}

Vec4 Mat4::operator*(Vec4 v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
          m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
          m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
          m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

Vec3 Mat4::TransformPoint(Vec3 p) const {
  Vec4 r = *this * Vec4{p, 1};
  // A w of 1 needs no division, and a w of 0 has no finite point, so the undivided xyz is
  // returned.
  if (r.w == 1 || r.w == 0) return r.xyz();
  return r.xyz() / r.w;
}

Vec3 Mat4::TransformVector(Vec3 v) const { return (*this * Vec4{v, 0}).xyz(); }

Mat4 Mat4::Transpose() const {
  Mat4 r;
  for (int row = 0; row < 4; ++row)
    for (int c = 0; c < 4; ++c) r(row, c) = (*this)(c, row);
  return r;
}

std::optional<Mat4> Mat4::TryInverse() const {
  // Cofactors through the 2x2 minors of the top two and the bottom two rows, in double precision.
  auto e = [this](int r, int c) { return double((*this)(r, c)); };
  // The s minors come from rows 0 and 1, the c minors from rows 2 and 3. Both are numbered by
  // column pair: 0 is (0, 1), 1 is (0, 2), 2 is (0, 3), 3 is (1, 2), 4 is (1, 3) and 5 is (2, 3).
  // The determinant pairs complementary columns, so the indices in each of its terms add up to 5.
  double s0 = e(0, 0) * e(1, 1) - e(1, 0) * e(0, 1);
  double s1 = e(0, 0) * e(1, 2) - e(1, 0) * e(0, 2);
  double s2 = e(0, 0) * e(1, 3) - e(1, 0) * e(0, 3);
  double s3 = e(0, 1) * e(1, 2) - e(1, 1) * e(0, 2);
  double s4 = e(0, 1) * e(1, 3) - e(1, 1) * e(0, 3);
  double s5 = e(0, 2) * e(1, 3) - e(1, 2) * e(0, 3);
  double c5 = e(2, 2) * e(3, 3) - e(3, 2) * e(2, 3);
  double c4 = e(2, 1) * e(3, 3) - e(3, 1) * e(2, 3);
  double c3 = e(2, 1) * e(3, 2) - e(3, 1) * e(2, 2);
  double c2 = e(2, 0) * e(3, 3) - e(3, 0) * e(2, 3);
  double c1 = e(2, 0) * e(3, 2) - e(3, 0) * e(2, 2);
  double c0 = e(2, 0) * e(3, 1) - e(3, 0) * e(2, 1);
  double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
  // Only an exact zero counts as singular, so small scales still invert: 0.001 on three axes gives
  // a determinant near 1e-9.
  if (det == 0 || !std::isfinite(det)) return std::nullopt;
  double k = 1.0 / det;
  // The transposed cofactors divided by the determinant. Columns 0 and 1 use the c minors, columns
  // 2 and 3 the s minors.
  double inv[4][4] = {
      {(e(1, 1) * c5 - e(1, 2) * c4 + e(1, 3) * c3) * k, (-e(0, 1) * c5 + e(0, 2) * c4 - e(0, 3) * c3) * k,
       (e(3, 1) * s5 - e(3, 2) * s4 + e(3, 3) * s3) * k, (-e(2, 1) * s5 + e(2, 2) * s4 - e(2, 3) * s3) * k},
      {(-e(1, 0) * c5 + e(1, 2) * c2 - e(1, 3) * c1) * k, (e(0, 0) * c5 - e(0, 2) * c2 + e(0, 3) * c1) * k,
       (-e(3, 0) * s5 + e(3, 2) * s2 - e(3, 3) * s1) * k, (e(2, 0) * s5 - e(2, 2) * s2 + e(2, 3) * s1) * k},
      {(e(1, 0) * c4 - e(1, 1) * c2 + e(1, 3) * c0) * k, (-e(0, 0) * c4 + e(0, 1) * c2 - e(0, 3) * c0) * k,
       (e(3, 0) * s4 - e(3, 1) * s2 + e(3, 3) * s0) * k, (-e(2, 0) * s4 + e(2, 1) * s2 - e(2, 3) * s0) * k},
      {(-e(1, 0) * c3 + e(1, 1) * c1 - e(1, 2) * c0) * k, (e(0, 0) * c3 - e(0, 1) * c1 + e(0, 2) * c0) * k,
       (-e(3, 0) * s3 + e(3, 1) * s1 - e(3, 2) * s0) * k, (e(2, 0) * s3 - e(2, 1) * s1 + e(2, 2) * s0) * k}};
  Mat4 r;
  for (int row = 0; row < 4; ++row)
    for (int c = 0; c < 4; ++c) {
      r(row, c) = static_cast<float>(inv[row][c]);
      // A finite double can still overflow a float: a scale of 1e-39 has the inverse 1e39, so that
      // matrix is reported as not invertible too.
      if (!std::isfinite(r(row, c))) return std::nullopt;
    }
  return r;
}

// The zero matrix sends every point to the origin, so callers that must notice a singular matrix
// need TryInverse.
Mat4 Mat4::Inverse() const { return TryInverse().value_or(Mat4{}); }

}  // namespace vt
