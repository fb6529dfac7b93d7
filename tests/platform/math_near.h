// Float comparisons for the math tests: vectors, quaternions (either sign) and matrices within a tolerance.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Matrix4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace vt::test {

// Gives the math tests comparisons that print the differing values on failure. The functions
// return an AssertionResult, so callers wrap them in EXPECT_TRUE. Vectors and matrices are
// compared element by element with an absolute tolerance, which callers must widen for large
// values; rotations are compared by the angle between them.
inline ::testing::AssertionResult Near(Vec3 a, Vec3 b, float tol = 1e-4f) {
  if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not within "
                                       << tol << " of (" << b.x << ", " << b.y << ", " << b.z << ")";
}

// q and -q are the same rotation.
inline ::testing::AssertionResult SameRotation(Quat a, Quat b, float toleranceDegrees = 0.01f) {
  float angle = AngleBetween(a, b);
  if (angle <= toleranceDegrees) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "rotations differ by " << angle << " degrees: (" << a.x << ", " << a.y << ", " << a.z << ", "
         << a.w << ") vs (" << b.x << ", " << b.y << ", " << b.z << ", " << b.w << ")";
}

inline ::testing::AssertionResult Near(const Mat4& a, const Mat4& b, float tol = 1e-4f) {
  // The check is negated instead of using > so that a NaN element counts as a mismatch. Index 13,
  // for example, is reported as row 1, column 3.
  for (int i = 0; i < 16; ++i)
    if (!(std::fabs(a.m[i] - b.m[i]) <= tol))
      return ::testing::AssertionFailure() << "element " << i << " (row " << i % 4 << ", column " << i / 4
                                           << "): " << a.m[i] << " vs " << b.m[i];
  return ::testing::AssertionSuccess();
}

}  // namespace vt::test
