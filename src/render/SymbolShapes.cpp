// The symbols' outlines (each part a polygon seen whole from its centre) and their extrusion.
#include "render/SymbolShapes.h"

#include <cmath>
#include <vector>

namespace vt {
namespace {

constexpr float kPi = 3.14159265358979f;

// A closed outline, counter-clockwise, every point seen from centre without crossing the outline. A convex
// one is cut into triangles from its first point (two fewer than a fan from the centre: a software
// rasteriser pays for each small triangle).
struct Part {
  Vec2 centre;
  std::vector<Vec2> outline;
  bool convex = false;
};

Part Polygon(std::vector<Vec2> outline, bool convex = true) {
  Vec2 c{};
  for (Vec2 p : outline) c += p;
  return {c / static_cast<float>(outline.size()), std::move(outline), convex};
}

Part Rectangle(Vec2 lo, Vec2 hi) { return Polygon({lo, {hi.x, lo.y}, hi, {lo.x, hi.y}}); }

bool Near(Vec2 a, Vec2 b) { return std::fabs(a.x - b.x) < 1e-6f && std::fabs(a.y - b.y) < 1e-6f; }

// Outlines in a unit square centred on the origin.
std::vector<Part> Outline(SymbolKind kind, bool coarse) {
  std::vector<Part> parts;
  const int k = coarse ? 2 : 1;  // the points of a curve are spaced k times as far
  switch (kind) {
    case SymbolKind::Circle: {
      std::vector<Vec2> o;
      for (int i = 0, n = 32 / k; i < n; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
        o.push_back(Vec2{std::cos(a), std::sin(a)} * 0.45f);
      }
      parts.push_back(Polygon(o, false));  // from its centre: no long slivers
      break;
    }
    case SymbolKind::Ring:  // a band of small quads, each convex, with no walls between them
      for (int i = 0, n = 28 / k; i < n; ++i) {
        float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(n),
              a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(n);
        Vec2 d0{std::cos(a0), std::sin(a0)}, d1{std::cos(a1), std::sin(a1)};
        parts.push_back(Polygon({d0 * 0.28f, d0 * 0.5f, d1 * 0.5f, d1 * 0.28f}));
      }
      break;
    case SymbolKind::Star: {
      std::vector<Vec2> o;
      for (int i = 0; i < 10; ++i) {
        float a = kPi / 2 + 2 * kPi * i / 10, r = i % 2 ? 0.21f : 0.52f;
        o.push_back(Vec2{std::cos(a), std::sin(a)} * r + Vec2{0, -0.04f});
      }
      parts.push_back({{0, -0.04f}, o});
      break;
    }
    case SymbolKind::Heart: {
      std::vector<Vec2> o;
      for (int i = 0, n = 40 / k; i < n; ++i) {
        float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
        float x = 16 * std::pow(std::sin(t), 3);
        float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        o.push_back(Vec2{-x, y + 2.5f} * (1.0f / 33));  // x mirrored: counter-clockwise
      }
      parts.push_back({{0, 0}, o});
      break;
    }
    case SymbolKind::Diamond:
      parts.push_back(Polygon({{0, -0.5f}, {0.36f, 0}, {0, 0.5f}, {-0.36f, 0}}));
      break;
    case SymbolKind::Triangle:
      parts.push_back(Polygon({{-0.5f, -0.4f}, {0.5f, -0.4f}, {0, 0.48f}}));
      break;
    case SymbolKind::Cross: {
      float w = 0.16f, l = 0.48f;
      parts.push_back({{0, 0},
                       {{w, -w},
                        {l, -w},
                        {l, w},
                        {w, w},
                        {w, l},
                        {-w, l},
                        {-w, w},
                        {-l, w},
                        {-l, -w},
                        {-w, -w},
                        {-w, -l},
                        {w, -l}}});
      break;
    }
    case SymbolKind::Stripes:  // three bars
      for (float y : {-0.34f, 0.0f, 0.34f}) parts.push_back(Rectangle({-0.48f, y - 0.1f}, {0.48f, y + 0.1f}));
      break;
  }
  return parts;
}

}  // namespace

std::optional<SymbolKind> SymbolKindFromName(std::string_view name) {
  static constexpr std::pair<std::string_view, SymbolKind> kNames[] = {
      {"circle", SymbolKind::Circle}, {"ring", SymbolKind::Ring},       {"star", SymbolKind::Star},
      {"heart", SymbolKind::Heart},   {"diamond", SymbolKind::Diamond}, {"triangle", SymbolKind::Triangle},
      {"cross", SymbolKind::Cross},   {"stripes", SymbolKind::Stripes}};
  for (const auto& [text, kind] : kNames)
    if (text == name) return kind;
  return std::nullopt;
}

MeshData Symbol(SymbolKind kind, float size, float height, bool coarse) {
  MeshData mesh;
  mesh.BeginSubMesh();
  const Vec3 front{0, 0, -1};
  const std::vector<Part> parts = Outline(kind, coarse);
  // An edge that another part runs the other way is inside the symbol: no side there (see-through, its
  // wall would show).
  auto inside = [&](const Part& self, Vec2 a, Vec2 b) {
    for (const Part& other : parts) {
      if (&other == &self) continue;
      for (size_t i = 0; i < other.outline.size(); ++i)
        if (Near(other.outline[i], b) && Near(other.outline[(i + 1) % other.outline.size()], a)) return true;
    }
    return false;
  };
  for (const Part& part : parts) {
    size_t n = part.outline.size();
    auto at = [&](Vec2 p, float z) { return Vec3{p.x * size, p.y * size, z}; };
    std::vector<uint32_t> rim;
    if (part.convex) {
      for (Vec2 p : part.outline) rim.push_back(mesh.AddVertex(at(p, -height), front));
      for (size_t i = 1; i + 1 < n; ++i) mesh.AddTriangle(rim[0], rim[i], rim[i + 1], front);
    } else {
      uint32_t centre = mesh.AddVertex(at(part.centre, -height), front);
      for (Vec2 p : part.outline) rim.push_back(mesh.AddVertex(at(p, -height), front));
      for (size_t i = 0; i < n; ++i) mesh.AddTriangle(centre, rim[i], rim[(i + 1) % n], front);
    }
    // The sides, each facing out of the outline (to the right of a counter-clockwise edge).
    for (size_t i = 0; i < n; ++i) {
      Vec2 a = part.outline[i], b = part.outline[(i + 1) % n];
      Vec2 e = b - a;
      if (e.x * e.x + e.y * e.y < 1e-12f || inside(part, a, b)) continue;
      Vec3 out = Vec3{e.y, -e.x, 0}.Normalized();
      mesh.AddQuad(mesh.AddVertex(at(a, 0), out), mesh.AddVertex(at(b, 0), out),
                   mesh.AddVertex(at(b, -height), out), mesh.AddVertex(at(a, -height), out), out);
    }
  }
  return mesh;
}

}  // namespace vt
