// The shape generators: a rounded box is the inner box grown by the bevel radius along smooth normals.
#include "render/MeshShapes.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace vt {
namespace {

constexpr float kPi = 3.14159265358979f;

// Grid lines across one face along an axis of half extent h: dense over the rounded strips at both ends
// (spaced so the normal turns by equal angles), one span across the flat middle, plus any extra lines.
std::vector<float> GridLines(float h, float r, int segments, std::vector<float> extra = {}) {
  std::vector<float> lines = std::move(extra);
  float inner = h - r;
  if (r <= 0) {
    lines.push_back(-h);
    lines.push_back(h);
  } else {
    for (int i = 0; i <= segments; ++i) {
      float d = r * std::tan(kPi / 4 * static_cast<float>(i) / static_cast<float>(segments));
      lines.push_back(inner + d);
      lines.push_back(-(inner + d));
    }
  }
  std::sort(lines.begin(), lines.end());
  lines.erase(
      std::unique(lines.begin(), lines.end(), [](float a, float b) { return std::fabs(a - b) < 1e-6f; }),
      lines.end());
  return lines;
}

struct Face {
  int axis;
  float sign;
};

using FaceFilter = std::function<bool(const Face&)>;

// Appends the faces of a rounded box centred at centre that pass the filter to the current slot.
void AppendBox(MeshData& mesh, Vec3 centre, Vec3 size, float bevel, float inset, const FaceFilter& keep,
               int segments = kBevelSegments) {
  Vec3 h = size * 0.5f;
  float r = std::clamp(bevel, 0.0f, std::min({h.x, h.y, h.z}));
  Vec3 inner = h - Vec3{r, r, r};
  // The front panel: its border and the inner edge of its sloped rim.
  float border = r + 0.06f;
  Vec2 panel{h.x - border, h.y - border};
  bool hasPanel = inset > 0 && panel.x > inset && panel.y > inset && inset < size.z;

  for (Face face : {Face{0, -1}, Face{0, 1}, Face{1, -1}, Face{1, 1}, Face{2, -1}, Face{2, 1}}) {
    if (!keep(face)) continue;
    int a = face.axis, u = (a + 1) % 3, v = (a + 2) % 3;
    Vec3 faceNormal{};
    faceNormal[a] = face.sign;
    bool front = hasPanel && a == 2 && face.sign < 0;
    // For the front face u is x and v is y.
    std::vector<float> lu =
        GridLines(h[u], r, segments, front ? std::vector<float>{-panel.x, panel.x} : std::vector<float>{});
    std::vector<float> lv =
        GridLines(h[v], r, segments, front ? std::vector<float>{-panel.y, panel.y} : std::vector<float>{});
    std::vector<uint32_t> ids(lu.size() * lv.size());
    for (size_t i = 0; i < lu.size(); ++i)
      for (size_t j = 0; j < lv.size(); ++j) {
        Vec3 p{};
        p[a] = face.sign * h[a];
        p[u] = lu[i];
        p[v] = lv[j];
        Vec3 c{std::clamp(p.x, -inner.x, inner.x), std::clamp(p.y, -inner.y, inner.y),
               std::clamp(p.z, -inner.z, inner.z)};
        Vec3 d = p - c;
        Vec3 n = d.SqrLength() > 1e-12f ? d.Normalized() : faceNormal;
        Vec3 pos = r > 0 ? c + n * r : p;
        ids[i * lv.size() + j] = mesh.AddVertex(pos + centre, n);
      }
    for (size_t i = 0; i + 1 < lu.size(); ++i)
      for (size_t j = 0; j + 1 < lv.size(); ++j) {
        if (front) {
          float cu = (lu[i] + lu[i + 1]) / 2, cv = (lv[j] + lv[j + 1]) / 2;
          if (std::fabs(cu) < panel.x && std::fabs(cv) < panel.y) continue;  // the pressed panel's hole
        }
        mesh.AddQuad(ids[i * lv.size() + j], ids[(i + 1) * lv.size() + j], ids[(i + 1) * lv.size() + j + 1],
                     ids[i * lv.size() + j + 1], faceNormal);
      }
    if (front) {
      float z0 = -h.z, z1 = -h.z + inset;
      Vec2 in{panel.x - inset, panel.y - inset};
      Vec3 outer[4] = {
          {-panel.x, -panel.y, z0}, {panel.x, -panel.y, z0}, {panel.x, panel.y, z0}, {-panel.x, panel.y, z0}};
      Vec3 deep[4] = {{-in.x, -in.y, z1}, {in.x, -in.y, z1}, {in.x, in.y, z1}, {-in.x, in.y, z1}};
      // Sloped rims facing the viewer and the panel's middle: bottom, right, top, left.
      Vec3 slopes[4] = {Vec3{0, 1, -1}.Normalized(), Vec3{-1, 0, -1}.Normalized(),
                        Vec3{0, -1, -1}.Normalized(), Vec3{1, 0, -1}.Normalized()};
      for (int k = 0; k < 4; ++k) {
        int l = (k + 1) % 4;
        Vec3 n = slopes[k];
        mesh.AddQuad(mesh.AddVertex(outer[k] + centre, n), mesh.AddVertex(outer[l] + centre, n),
                     mesh.AddVertex(deep[l] + centre, n), mesh.AddVertex(deep[k] + centre, n), n);
      }
      Vec3 n{0, 0, -1};
      mesh.AddQuad(mesh.AddVertex(deep[0] + centre, n), mesh.AddVertex(deep[1] + centre, n),
                   mesh.AddVertex(deep[2] + centre, n), mesh.AddVertex(deep[3] + centre, n), n);
    }
  }
}

bool AnyFace(const Face&) { return true; }

}  // namespace

MeshData BeveledBox(Vec3 size, float bevel, float inset, int segments) {
  MeshData mesh;
  mesh.BeginSubMesh();
  AppendBox(mesh, {}, size, bevel, inset, AnyFace, std::max(segments, 1));
  mesh.shadowCasters.push_back({size * -0.5f, size * 0.5f});
  return mesh;
}

namespace {

struct Rect2 {
  Vec2 lo, hi;
  bool Contains(Vec2 p) const { return p.x > lo.x && p.x < hi.x && p.y > lo.y && p.y < hi.y; }
};

// The share of a soft key light that reaches floor point p past walls of that height: rays towards the
// light in a small cone, each stepped up to the top of the walls.
float FloorLight(Vec2 p, const std::vector<Rect2>& walls, float height, Vec3 keyDir) {
  if (walls.empty() || keyDir.z >= -1e-3f) return 1;
  constexpr int kSteps = 12, kSide = 3;
  int lit = 0;
  for (int a = 0; a < kSide * kSide; ++a) {
    Vec2 jitter = Vec2{static_cast<float>(a % kSide), static_cast<float>(a / kSide)} * (0.16f / (kSide - 1)) -
                  Vec2{0.08f, 0.08f};
    Vec3 d = (keyDir + Vec3{jitter.x, jitter.y, 0}).Normalized();
    Vec2 reach = Vec2{d.x, d.y} * (height / -d.z);
    bool blocked = false;
    for (int i = 1; i <= kSteps && !blocked; ++i) {
      Vec2 q = p + reach * (static_cast<float>(i) / kSteps);
      for (const Rect2& w : walls) blocked = blocked || w.Contains(q);
    }
    lit += blocked ? 0 : 1;
  }
  return static_cast<float>(lit) / (kSide * kSide);
}

}  // namespace

MeshData BoxWall(Vec2 size, const std::vector<WallSide>& closed, float height, float wall, float floor,
                 Vec3 keyDir) {
  MeshData mesh;
  mesh.BeginSubMesh();
  Vec2 h = size * 0.5f;
  std::vector<Rect2> walls;
  // Each wall is taken to run on past the place along its length, as it does round a box of several
  // places, so the shade lines up from one place to the next.
  for (WallSide side : closed) {
    bool upright = side == WallSide::Left || side == WallSide::Right;
    Vec2 reach = upright ? Vec2{h.x, 1e6f} : Vec2{1e6f, h.y};
    Rect2 r{reach * -1.0f, reach};
    if (side == WallSide::Left) r.hi.x = -h.x + wall;
    if (side == WallSide::Right) r.lo.x = h.x - wall;
    if (side == WallSide::Bottom) r.hi.y = -h.y + wall;
    if (side == WallSide::Top) r.lo.y = h.y - wall;
    walls.push_back(r);
  }
  // The floor's sides and back as a plain box, its face as a grid carrying the walls' shade.
  AppendBox(mesh, {0, 0, floor / 2}, {size.x, size.y, floor}, 0, 0,
            [](const Face& f) { return !(f.axis == 2 && f.sign < 0); });
  constexpr int kCells = 10;
  Vec3 n{0, 0, -1};
  uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
  // The light as the piece sees it when turned by k quarter turns: the world's direction turned back.
  Vec3 turned[4];
  for (int k = 0; k < 4; ++k) {
    float c = std::cos(kPi / 2 * static_cast<float>(k)), s = std::sin(kPi / 2 * static_cast<float>(k));
    turned[k] = {c * keyDir.x + s * keyDir.y, -s * keyDir.x + c * keyDir.y, keyDir.z};
  }
  for (int i = 0; i <= kCells; ++i)
    for (int j = 0; j <= kCells; ++j) {
      Vec2 p{-h.x + size.x * static_cast<float>(i) / kCells, -h.y + size.y * static_cast<float>(j) / kCells};
      mesh.AddVertex({p.x, p.y, 0}, n,
                     {FloorLight(p, walls, height, turned[0]), FloorLight(p, walls, height, turned[1]),
                      FloorLight(p, walls, height, turned[2]), FloorLight(p, walls, height, turned[3])});
    }
  auto at = [&](int i, int j) { return first + static_cast<uint32_t>(i * (kCells + 1) + j); };
  for (int i = 0; i < kCells; ++i)
    for (int j = 0; j < kCells; ++j) mesh.AddQuad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1), n);
  mesh.BeginSubMesh();
  for (WallSide side : closed) {
    Vec3 centre{0, 0, -height / 2}, extent{size.x, size.y, height};
    switch (side) {
      case WallSide::Left:
        centre.x = -h.x + wall / 2;
        extent.x = wall;
        break;
      case WallSide::Right:
        centre.x = h.x - wall / 2;
        extent.x = wall;
        break;
      case WallSide::Bottom:
        centre.y = -h.y + wall / 2;
        extent.y = wall;
        break;
      case WallSide::Top:
        centre.y = h.y - wall / 2;
        extent.y = wall;
        break;
    }
    // The back face lies on the floor: not drawn.
    AppendBox(mesh, centre, extent, 0, 0, [](const Face& f) { return !(f.axis == 2 && f.sign > 0); });
  }
  return mesh;
}

MeshData Lid(Vec2 size, float height, float bevel) {
  MeshData mesh;
  Vec3 extent{size.x, height, size.y};
  mesh.BeginSubMesh();
  AppendBox(mesh, {}, extent, bevel, 0, [](const Face& f) { return f.axis == 1 && f.sign > 0; });
  mesh.BeginSubMesh();
  AppendBox(mesh, {}, extent, bevel, 0, [](const Face& f) { return !(f.axis == 1 && f.sign > 0); });
  mesh.shadowCasters.push_back({extent * -0.5f, extent * 0.5f});
  return mesh;
}

MeshData Quad(Vec2 size) {
  MeshData mesh;
  mesh.BeginSubMesh();
  Vec2 h = size * 0.5f;
  Vec3 n{0, 0, -1};
  mesh.AddQuad(mesh.AddVertex({-h.x, -h.y, 0}, n), mesh.AddVertex({h.x, -h.y, 0}, n),
               mesh.AddVertex({h.x, h.y, 0}, n), mesh.AddVertex({-h.x, h.y, 0}, n), n);
  return mesh;
}

}  // namespace vt
