// 4x4 matrices: layout, TRS against its parts, the general inverse, and the left-handed GL projection.
#include <gtest/gtest.h>

#include <random>

#include "platform/math/Matrix4.h"
#include "platform/math_near.h"

namespace vt {
namespace {

using test::Near;

// Fixes the conventions of Mat4: element (row, column) is stored at m[column * 4 + row], and
// vectors are columns multiplied from the right. Composite matrices are compared with products of
// their simple parts, inverses are multiplied back to the identity, and the projection is checked
// by sending known view points through it. Exact comparison is kept for values that need no
// rounding; the rest goes through Near.
TEST(Matrix, StorageIsColumnMajorWithTheTranslationInTheLastColumn) {
  Mat4 t = Mat4::Translate({1, 2, 3});
  EXPECT_EQ(t.m[12], 1);
  EXPECT_EQ(t.m[13], 2);
  EXPECT_EQ(t.m[14], 3);
  EXPECT_EQ(t(0, 3), 1);
  EXPECT_EQ(t.Column(3), (Vec4{1, 2, 3, 1}));
  EXPECT_EQ(t.Row(0), (Vec4{1, 0, 0, 1}));
  EXPECT_EQ(t.Transpose()(3, 0), 1);
  EXPECT_EQ(t.Transpose().Transpose(), t);
}

TEST(Matrix, PointsMoveAndVectorsDoNot) {
  Mat4 t = Mat4::Translate({1, 2, 3});
  EXPECT_TRUE(Near(t.TransformPoint({1, 1, 1}), {2, 3, 4}));
  // A direction counts as having w = 0, so the translation column drops out; a point has w = 1 and
  // picks it up.
  EXPECT_TRUE(Near(t.TransformVector({1, 1, 1}), {1, 1, 1}));
  EXPECT_TRUE(Near(Mat4::Scale({2, 3, 4}).TransformPoint({1, 1, 1}), {2, 3, 4}));
}

TEST(Matrix, FromQuatRotatesLikeTheQuaternion) {
  Vec3 v{0.3f, -1, 2};
  for (Vec3 e : {Vec3{0, 0, 90}, Vec3{0, 90, 270}, Vec3{33, 66, 99}, Vec3{270, 10, 5}}) {
    Quat q = Quat::Euler(e);
    EXPECT_TRUE(Near(Mat4::FromQuat(q).TransformVector(v), q * v));
  }
}

TEST(Matrix, TrsScalesThenRotatesThenMoves) {
  Vec3 pos{5, -1, 2}, scale{2, 0.5f, 3};
  Quat rot = Quat::Euler(20, 40, 60);
  Mat4 trs = Mat4::TRS(pos, rot, scale);
  Mat4 composed = Mat4::Translate(pos) * Mat4::FromQuat(rot) * Mat4::Scale(scale);
  EXPECT_TRUE(Near(trs, composed));
  Vec3 p{1, 2, 3};
  // The same order by hand. Rotating before this uneven scale would stretch along the wrong axes
  // and give another point.
  EXPECT_TRUE(Near(trs.TransformPoint(p), pos + rot * Scale(p, scale)));
}

TEST(Matrix, ProductIsNotCommutativeAndAppliesTheRightFactorFirst) {
  Mat4 t = Mat4::Translate({10, 0, 0});
  Mat4 r = Mat4::FromQuat(Quat::Euler(0, 0, 90));
  // Here (1, 0, 0) turns to (0, 1, 0) and then moves to (10, 1, 0). In the swapped product it
  // moves to (11, 0, 0) first and then turns to (0, 11, 0).
  EXPECT_TRUE(Near((t * r).TransformPoint({1, 0, 0}), {10, 1, 0}));
  EXPECT_TRUE(Near((r * t).TransformPoint({1, 0, 0}), {0, 11, 0}));
  EXPECT_TRUE(Near(Mat4::Identity() * t, t));
}

TEST(Matrix, InverseOfGeneralMatricesGivesTheIdentity) {
  // The fixed seed repeats the same matrices on every run with a given standard library, so a
  // failing case number can be reproduced.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-3, 3);
  for (int i = 0; i < 50; ++i) {
    Mat4 a;
    for (float& e : a.m) e = u(rng);
    auto inv = a.TryInverse();
    ASSERT_TRUE(inv.has_value());
    // Random matrices can be badly conditioned; scale the tolerance by the size of the inverse.
    float big = 1;
    for (float e : inv->m) big = std::max(big, std::fabs(e));
    EXPECT_TRUE(Near(a * *inv, Mat4::Identity(), 1e-4f * big)) << "case " << i;
    EXPECT_TRUE(Near(*inv * a, Mat4::Identity(), 1e-4f * big)) << "case " << i;
  }
  Mat4 trs = Mat4::TRS({3, -4, 5}, Quat::Euler(10, 200, 300), {2, 0.25f, 7});
  EXPECT_TRUE(Near(trs.Inverse().TransformPoint(trs.TransformPoint({1, 2, 3})), {1, 2, 3}));
  Mat4 proj = Mat4::PerspectiveLH(60, 1.5f, 0.3f, 100);
  EXPECT_TRUE(Near(proj * proj.Inverse(), Mat4::Identity()));
}

TEST(Matrix, SingularMatricesHaveNoInverse) {
  EXPECT_FALSE(Mat4::Scale({1, 0, 1}).TryInverse().has_value());
  EXPECT_FALSE(Mat4{}.TryInverse().has_value());
  Mat4 rowsAlike = Mat4::Identity();
  rowsAlike(1, 0) = 1, rowsAlike(1, 1) = 0;  // row 1 equals row 0
  EXPECT_FALSE(rowsAlike.TryInverse().has_value());
  // Inverse has no way to report failure and gives a default Mat4, so a caller that must notice a
  // singular matrix needs TryInverse.
  EXPECT_EQ(Mat4::Scale({0, 0, 0}).Inverse(), Mat4{});
}

TEST(Matrix, PerspectiveLookingAlongPlusZMapsNearAndFarToMinusOneAndOne) {
  float n = 0.3f, f = 1000;
  Mat4 p = Mat4::PerspectiveLH(60, 16.0f / 9.0f, n, f);
  auto ndc = [&](Vec3 v) {
    Vec4 c = p * Vec4{v, 1};
    EXPECT_FLOAT_EQ(c.w, v.z) << "clip w is the view depth";
    return c.xyz() / c.w;
  };
  EXPECT_NEAR(ndc({0, 0, n}).z, -1, 1e-5f);
  EXPECT_NEAR(ndc({0, 0, f}).z, 1, 1e-4f);
  // With w = z the depth has the form a + b / z, fixed by its values at n and f: about 0.881 at z
  // = 5 and 0.901 at z = 6. Most of the range is used up close to the near plane.
  EXPECT_LT(ndc({0, 0, 5}).z, ndc({0, 0, 6}).z) << "nearer is smaller, for GL_LESS";
  // The top edge of the view at depth d is d * tan(30); the right edge is that times the aspect.
  float d = 10, top = d * std::tan(30 * 3.14159265f / 180);
  // The 60 degrees are the full vertical angle. At depth 10 the top edge is at about 5.77 and the
  // right edge at 5.77 * 16 / 9, about 10.26.
  EXPECT_TRUE(Near(ndc({0, top, d}), {0, 1, ndc({0, 0, d}).z}));
  EXPECT_TRUE(Near(ndc({top * 16 / 9, 0, d}), {1, 0, ndc({0, 0, d}).z}));
  EXPECT_GT(ndc({-1, 0, d}).x, -1);
  EXPECT_LT(ndc({-1, 0, d}).x, 0) << "view -x is screen left";
  // TransformPoint divides by w.
  EXPECT_TRUE(Near(p.TransformPoint({0, top, d}), ndc({0, top, d})));
}

}  // namespace
}  // namespace vt
