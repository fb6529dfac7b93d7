// The generated meshes: sizes and slots as the descriptors say, outward smooth normals, triangles that
// face their normals, and clear refusals of bad descriptors.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/core/DataError.h"
#include "render/MeshDescriptor.h"
#include "render/MeshShapes.h"
#include "render/SymbolShapes.h"

namespace vt {
namespace {

const Vec3 kKeyDir = Vec3{-0.45f, 0.62f, -0.8f}.Normalized();  // towards the light, up and to the left

void ExpectBounds(const MeshData& mesh, Vec3 min, Vec3 max) {
  Vec3 lo, hi;
  mesh.Bounds(lo, hi);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(lo[i], min[i], 1e-4f) << "axis " << i;
    EXPECT_NEAR(hi[i], max[i], 1e-4f) << "axis " << i;
  }
}

// Every triangle winds so that cross(b - a, c - a) agrees with its vertices' normals (what culling keeps).
void ExpectFacing(const MeshData& mesh) {
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const MeshVertex &a = mesh.vertices[mesh.indices[t]], &b = mesh.vertices[mesh.indices[t + 1]],
                     &c = mesh.vertices[mesh.indices[t + 2]];
    Vec3 face = Cross(b.position - a.position, c.position - a.position);
    ASSERT_GT(Dot(face, a.normal + b.normal + c.normal), 0) << "triangle " << t / 3 << " faces inwards";
  }
}

void ExpectUnitNormals(const MeshData& mesh) {
  for (const MeshVertex& v : mesh.vertices) ASSERT_NEAR(v.normal.Length(), 1.0f, 1e-4f);
}

TEST(MeshShapes, BeveledBoxesKeepTheirSizeAndRoundTheirEdgesSmoothly) {
  struct Case {
    Vec3 size;
    float bevel, inset;
    int segments;
  } cases[] = {{{0.9f, 0.9f, 0.5f}, 0.12f, 0, kBevelSegments},
               {{0.9f, 0.9f, 0.5f}, 0.06f, 0.04f, kBevelSegments},
               {{2, 1, 0.3f}, 0, 0, kBevelSegments},
               {{2, 2, 0.04f}, 0.08f, 0, kBevelSegments},  // a bevel wider than the slab rounds it fully
               // Coarser rounding, as a see-through brick is drawn on a software rasteriser.
               {{0.9f, 0.9f, 0.5f}, 0.12f, 0, 1},
               {{0.9f, 0.9f, 0.5f}, 0.06f, 0.04f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("bevel " + std::to_string(c.bevel) + " inset " + std::to_string(c.inset) + " segments " +
                 std::to_string(c.segments));
    MeshData mesh = BeveledBox(c.size, c.bevel, c.inset, c.segments);
    ASSERT_EQ(mesh.subMeshes.size(), 1u);
    EXPECT_EQ(mesh.subMeshes[0].indexCount, mesh.indices.size());
    ExpectBounds(mesh, c.size * -0.5f, c.size * 0.5f);
    ExpectUnitNormals(mesh);
    ExpectFacing(mesh);
    // Outside the pressed panel the box is convex: normals point away from the middle, and every point
    // lies on the rounded surface, the bevel's radius out from the inner box along its normal.
    if (c.inset == 0) {
      Vec3 inner = c.size * 0.5f - Vec3{c.bevel, c.bevel, c.bevel};
      for (const MeshVertex& v : mesh.vertices) {
        ASSERT_GT(Dot(v.normal, v.position), 0);
        Vec3 back = v.position - v.normal * c.bevel;
        if (c.bevel > 0 && inner.x > 0 && inner.y > 0 && inner.z > 0) {
          for (int k = 0; k < 3; ++k) ASSERT_LE(std::fabs(back[k]), inner[k] + 1e-4f) << "axis " << k;
        }
      }
    }
    if (c.segments < kBevelSegments) {  // the point of fewer segments
      EXPECT_LT(mesh.indices.size(), BeveledBox(c.size, c.bevel, c.inset).indices.size());
    }
  }
}

TEST(MeshShapes, ABevelSharesPositionAndNormalAcrossFaces) {
  // Where two faces meet on a rounded edge their vertices coincide with equal normals: no seam.
  MeshData mesh = BeveledBox({1, 1, 1}, 0.2f);
  int shared = 0;
  for (size_t i = 0; i < mesh.vertices.size(); ++i)
    for (size_t j = i + 1; j < mesh.vertices.size(); ++j)
      if ((mesh.vertices[i].position - mesh.vertices[j].position).Length() < 1e-5f) {
        ++shared;
        ASSERT_LT((mesh.vertices[i].normal - mesh.vertices[j].normal).Length(), 1e-4f);
      }
  EXPECT_GT(shared, 0);
}

TEST(MeshShapes, TheInsetPanelSitsBehindTheFrontFace) {
  MeshData mesh = BeveledBox({0.9f, 0.9f, 0.5f}, 0.06f, 0.04f);
  bool panel = false;
  // Front-facing points behind the front face belong to the panel's floor, at the inset's depth.
  for (const MeshVertex& v : mesh.vertices)
    if (v.normal.z < -0.999f && v.position.z > -0.25f + 1e-4f) {
      EXPECT_NEAR(v.position.z, -0.25f + 0.04f, 1e-5f);
      EXPECT_LT(std::fabs(v.position.x), 0.45f - 0.12f);
      panel = true;
    }
  EXPECT_TRUE(panel);
}

TEST(MeshShapes, WallPiecesRaiseWallsOnlyOnTheirClosedSides) {
  struct Case {
    std::vector<WallSide> closed;
    Vec3 wallMin, wallMax;  // bounds of slot 1
  } cases[] = {
      {{WallSide::Bottom}, {-0.5f, -0.5f, -1}, {0.5f, -0.4f, 0}},
      {{WallSide::Left, WallSide::Bottom}, {-0.5f, -0.5f, -1}, {0.5f, 0.5f, 0}},
      {{WallSide::Top, WallSide::Bottom}, {-0.5f, -0.5f, -1}, {0.5f, 0.5f, 0}},
      {{WallSide::Right}, {0.4f, -0.5f, -1}, {0.5f, 0.5f, 0}},
  };
  for (const Case& c : cases) {
    MeshData mesh = BoxWall({1, 1}, c.closed, 1.0f, 0.1f, 0.08f, kKeyDir);
    ASSERT_EQ(mesh.subMeshes.size(), 2u);
    ExpectFacing(mesh);
    ExpectBounds(mesh, {-0.5f, -0.5f, -1}, {0.5f, 0.5f, 0.08f});
    MeshData walls;
    for (uint32_t i = 0; i < mesh.subMeshes[1].indexCount; ++i)
      walls.vertices.push_back(mesh.vertices[mesh.indices[mesh.subMeshes[1].firstIndex + i]]);
    ExpectBounds(walls, c.wallMin, c.wallMax);
  }
  MeshData open = BoxWall({1, 1}, {}, 1.0f, 0.1f, 0.08f, kKeyDir);
  EXPECT_EQ(open.subMeshes[1].indexCount, 0u);  // the floor alone
  ExpectBounds(open, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0.08f});
}

// The floor's face carries the walls' shade: next to a wall on the light's side it lies in the shade,
// beside a wall away from the light and in an open place it is lit.
TEST(MeshShapes, WallsShadeTheFloorOnTheirFarSideFromTheLight) {
  auto lightAt = [](const MeshData& mesh, Vec2 p) {
    float best = 1e9f, light = -1;
    for (uint32_t i = 0; i < mesh.subMeshes[0].indexCount; ++i) {
      const MeshVertex& v = mesh.vertices[mesh.indices[mesh.subMeshes[0].firstIndex + i]];
      if (std::fabs(v.position.z) > 1e-6f || v.normal.z > -0.99f) continue;  // the face only
      float d = (v.position.xy() - p).Length();
      if (d < best) best = d, light = v.keyLight.x;
    }
    return light;
  };
  MeshData left = BoxWall({1, 1}, {WallSide::Left}, 1.0f, 0.1f, 0.08f, kKeyDir);
  EXPECT_EQ(lightAt(left, {-0.25f, 0}), 0.0f);  // the light comes from the left, over the wall
  EXPECT_EQ(lightAt(left, {0.5f, 0}), 1.0f);
  MeshData right = BoxWall({1, 1}, {WallSide::Right}, 1.0f, 0.1f, 0.08f, kKeyDir);
  EXPECT_EQ(lightAt(right, {0.25f, 0}), 1.0f);
  // Turned half round, the right wall stands on the light's side: its shade is the left wall's.
  for (const MeshVertex& v : right.vertices) {
    Vec3 p = v.position * -1.0f;
    const MeshVertex* twin = nullptr;
    for (const MeshVertex& w : left.vertices)
      if ((w.position.xy() - Vec2{p.x, p.y}).Length() < 1e-4f && w.normal.z < -0.99f && v.normal.z < -0.99f &&
          std::fabs(w.position.z) < 1e-6f && std::fabs(v.position.z) < 1e-6f)
        twin = &w;
    if (twin) {
      EXPECT_NEAR(v.keyLight.z, twin->keyLight.x, 1e-6f);
    }
  }
  MeshData open = BoxWall({1, 1}, {}, 1.0f, 0.1f, 0.08f, kKeyDir);
  for (const MeshVertex& v : open.vertices) EXPECT_TRUE(v.keyLight == (Vec4{1, 1, 1, 1}));
  MeshData brick = BeveledBox({0.9f, 0.9f, 0.5f}, 0.1f);
  EXPECT_EQ(brick.shadowCasters.size(), 1u);
  EXPECT_TRUE(left.shadowCasters.empty());  // a box's walls cast their shade through the floor alone
}

TEST(MeshShapes, LidsPaintTheirTopApart) {
  MeshData lid = Lid({3.16f, 1.16f}, 0.36f, 0.04f);
  ASSERT_EQ(lid.subMeshes.size(), 2u);
  ExpectBounds(lid, {-1.58f, -0.18f, -0.58f}, {1.58f, 0.18f, 0.58f});
  ExpectFacing(lid);
  for (uint32_t i = 0; i < lid.subMeshes[0].indexCount; ++i)
    ASSERT_GT(lid.vertices[lid.indices[lid.subMeshes[0].firstIndex + i]].normal.y, 0);
}

TEST(MeshShapes, SymbolsStandOutOfTheirSquareAndCoverEnoughOfIt) {
  const float size = 0.44f, height = 0.03f;
  // Coarse: as a see-through brick is drawn on a software rasteriser.
  for (auto [name, coarse] : {std::pair{"circle", false},
                              {"ring", false},
                              {"star", false},
                              {"heart", false},
                              {"diamond", false},
                              {"triangle", false},
                              {"cross", false},
                              {"stripes", false},
                              {"circle", true},
                              {"ring", true},
                              {"heart", true}}) {
    SCOPED_TRACE(std::string(name) + (coarse ? " coarse" : ""));
    std::optional<SymbolKind> kind = SymbolKindFromName(name);
    ASSERT_TRUE(kind);
    MeshData mesh = Symbol(*kind, size, height, coarse);
    if (coarse) {
      EXPECT_LT(mesh.indices.size(), Symbol(*kind, size, height).indices.size());
    }
    ExpectFacing(mesh);
    ExpectUnitNormals(mesh);
    EXPECT_EQ(mesh.subMeshes.size(), 1u);
    EXPECT_TRUE(mesh.shadowCasters.empty());
    Vec3 lo, hi;
    mesh.Bounds(lo, hi);
    EXPECT_GE(lo.x, -size / 2 - 1e-3f);
    EXPECT_LE(hi.x, size / 2 + 1e-3f);
    EXPECT_GE(lo.y, -size / 2 - 1e-3f);
    EXPECT_LE(hi.y, size / 2 + 1e-3f);
    EXPECT_NEAR(lo.z, -height, 1e-5f);
    EXPECT_NEAR(hi.z, 0, 1e-5f);
    // The front (what the viewer sees): a fair share of the square, all of it at z = -height.
    float front = 0;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
      const MeshVertex &a = mesh.vertices[mesh.indices[t]], &b = mesh.vertices[mesh.indices[t + 1]],
                       &c = mesh.vertices[mesh.indices[t + 2]];
      if (a.normal.z > -0.99f) continue;
      EXPECT_NEAR(a.position.z, -height, 1e-5f);
      front += Cross(b.position - a.position, c.position - a.position).Length() / 2;
    }
    EXPECT_GT(front, 0.2f * size * size);
    EXPECT_LT(front, 0.75f * size * size);
    // No wall stands inside the symbol (two parts' sides back to back), where a see-through brick would
    // show it: no side triangle's centre lies on another side triangle facing the other way.
    std::vector<size_t> sides;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
      if (std::fabs(mesh.vertices[mesh.indices[t]].normal.z) < 0.01f) sides.push_back(t);
    auto corner = [&](size_t t, int k) { return mesh.vertices[mesh.indices[t + k]].position; };
    for (size_t i : sides)
      for (size_t j : sides) {
        Vec3 a = corner(j, 0), b = corner(j, 1), c = corner(j, 2), n = Cross(b - a, c - a);
        Vec3 p = (corner(i, 0) + corner(i, 1) + corner(i, 2)) / 3;
        bool facingAway = Dot(n, mesh.vertices[mesh.indices[i]].normal) < 0;
        bool onIt = std::fabs(Dot(p - a, n.Normalized())) < 1e-5f && Dot(Cross(b - a, p - a), n) >= -1e-9f &&
                    Dot(Cross(c - b, p - b), n) >= -1e-9f && Dot(Cross(a - c, p - c), n) >= -1e-9f;
        ASSERT_FALSE(facingAway && onIt)
            << "side triangles " << i / 3 << " and " << j / 3 << " stand back to back";
      }
  }
  EXPECT_FALSE(SymbolKindFromName("square"));
}

TEST(MeshDescriptors, BuildTheShapesTheyName) {
  auto mesh = BuildMesh(
      nlohmann::json::parse(R"({"shape": "quad", "size": [0.86, 0.86], "offset": [0, 0, 1]})"), "q.json");
  ExpectBounds(mesh, {-0.43f, -0.43f, 1}, {0.43f, 0.43f, 1});
  auto wall = BuildMesh(
      nlohmann::json::parse(
          R"({"shape": "boxWall", "closed": ["left", "bottom"], "size": [1, 1], "height": 1, "wall": 0.1, "floor": 0.08})"),
      "w.json");
  EXPECT_EQ(wall.subMeshes.size(), 2u);
  auto star = BuildMesh(
      nlohmann::json::parse(R"({"shape": "symbol", "symbol": "star", "size": 0.4, "height": 0.02})"),
      "s.json");
  Vec3 lo, hi;
  star.Bounds(lo, hi);
  EXPECT_NEAR(lo.z, -0.02f, 1e-5f);
}

TEST(MeshDescriptors, RefuseBadDocumentsNamingThePlace) {
  struct Case {
    const char* json;
    const char* place;
  } cases[] = {
      {R"({"size": [1, 1, 1]})", "/shape"},
      {R"({"shape": "sphere"})", "/shape"},
      {R"({"shape": "beveledBox"})", "/size"},
      {R"({"shape": "beveledBox", "size": [1, 1]})", "/size"},
      {R"({"shape": "beveledBox", "size": [1, -1, 1]})", "/size/1"},
      {R"({"shape": "beveledBox", "size": [1, 1, 1], "bevel": "round"})", "/bevel"},
      {R"({"shape": "beveledBox", "size": [1, 1, 1], "inset": 2})", "/inset"},
      {R"({"shape": "beveledBox", "size": [1, 1, 1], "colour": 1})", "/colour"},
      {R"({"shape": "boxWall", "size": [1, 1], "closed": ["front"], "height": 1, "wall": 0.1, "floor": 0.1})",
       "/closed/0"},
      {R"({"shape": "boxWall", "size": [1, 1], "height": 1, "floor": 0.1})", "/wall"},
      {R"({"shape": "lid", "size": [1, 1], "height": 0})", "/height"},
      {R"({"shape": "quad", "size": [1, 1], "offset": [0, 0]})", "/offset"},
      {R"({"shape": "symbol", "symbol": "moon", "size": 0.4, "height": 0.03})", "/symbol"},
      {R"({"shape": "symbol", "symbol": 3, "size": 0.4, "height": 0.03})", "/symbol"},
      {R"({"shape": "symbol", "symbol": "star", "height": 0.03})", "/size"},
      {R"({"shape": "symbol", "symbol": "star", "size": 0.4, "height": 0})", "/height"},
      {R"([1, 2])", "/"},
  };
  // The start-up check refuses what building refuses, at the same place.
  for (bool build : {true, false})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(build ? "build " : "check ") + c.json);
      try {
        nlohmann::json doc = nlohmann::json::parse(c.json);
        if (build)
          BuildMesh(doc, "meshes/bad.json");
        else
          CheckMeshDescriptor(doc, "meshes/bad.json");
        ADD_FAILURE() << "accepted";
      } catch (const DataError& e) {
        EXPECT_EQ(e.File(), "meshes/bad.json");
        EXPECT_EQ(e.Place(), c.place) << e.what();
      }
    }
}

}  // namespace
}  // namespace vt
