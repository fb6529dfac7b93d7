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
std::vector<float> GridLines(float h, float r, std::vector<float> extra = {}) {
  std::vector<float> lines = std::move(extra);
  float inner = h - r;
  if (r <= 0) {
    lines.push_back(-h);
    lines.push_back(h);
  } else {
    for (int i = 0; i <= kBevelSegments; ++i) {
      float d = r * std::tan(kPi / 4 * static_cast<float>(i) / kBevelSegments);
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
void AppendBox(MeshData& mesh, Vec3 centre, Vec3 size, float bevel, float inset, const FaceFilter& keep) {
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
        GridLines(h[u], r, front ? std::vector<float>{-panel.x, panel.x} : std::vector<float>{});
    std::vector<float> lv =
        GridLines(h[v], r, front ? std::vector<float>{-panel.y, panel.y} : std::vector<float>{});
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

MeshData BeveledBox(Vec3 size, float bevel, float inset) {
  MeshData mesh;
  mesh.BeginSubMesh();
  AppendBox(mesh, {}, size, bevel, inset, AnyFace);
  return mesh;
}

MeshData BoxWall(Vec2 size, const std::vector<WallSide>& closed, float height, float wall, float floor) {
  MeshData mesh;
  mesh.BeginSubMesh();
  AppendBox(mesh, {0, 0, floor / 2}, {size.x, size.y, floor}, 0, 0, AnyFace);
  mesh.BeginSubMesh();
  Vec2 h = size * 0.5f;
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
