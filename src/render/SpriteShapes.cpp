// Rasterises sprite shapes from signed distances, with a one-pixel soft edge.
#include "render/SpriteShapes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/core/DataError.h"

namespace vt {
namespace {

// Turns a JSON shape descriptor into RGBA pixels in two stages. ReadShape validates the descriptor
// through a Reader and returns a Shape whose distance function is a closure over the chosen form's
// numbers; DrawSpriteShape then samples that function once per pixel and turns the distance into
// alpha. CheckSpriteShape runs the first stage alone, so a descriptor it accepts also passes the
// checks when drawn. Nothing is kept between calls, and a bad descriptor leaves as a DataError
// before any pixel is allocated.
constexpr float kPi = 3.14159265358979f;

// Takes the nearest distance to any edge, then the sign from an even-odd count of the edges
// crossed to the right of p, so either winding works. The 1e-9 floor keeps a repeated point, an
// edge of zero length, from dividing by zero.
float PolygonDistance(const std::vector<Vec2>& poly, Vec2 p) {
  float d = 1e9f;
  bool inside = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    Vec2 a = poly[j], b = poly[i];
    Vec2 e = b - a, w = p - a;
    float t = std::clamp(Dot(w, e) / std::max(Dot(e, e), 1e-9f), 0.0f, 1.0f);
    d = std::min(d, (w - e * t).Length());
    // The strict comparison on both ends counts a corner shared by two edges once and skips level
    // edges, so the division never meets b.y == a.y.
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y)) inside = !inside;
  }
  return inside ? -d : d;
}

// Every key asked for is noted in seen_, present or not, which is how CheckNoOthers tells unknown
// members. Both references must outlive the reader.
class Reader {
 public:
  Reader(const nlohmann::json& doc, const std::string& file) : doc_(doc), file_(file) {}
  [[noreturn]] void Fail(const std::string& place, const std::string& expected) const {
    throw DataError(file_, "/" + place, expected);
  }
  // The fallback is returned without the range check, so it may lie outside min..max.
  float Number(const char* key, float fallback, float min, float max) {
    seen_.insert(key);
    if (!doc_.contains(key)) return fallback;
    if (!doc_[key].is_number()) Fail(key, "a number");
    float v = doc_[key].get<float>();
    if (v < min || v > max) Fail(key, "a number from " + Num(min) + " to " + Num(max));
    return v;
  }
  // An empty result means that an optional key is absent.
  std::vector<float> Numbers(const char* key, size_t count, bool required) {
    seen_.insert(key);
    if (!doc_.contains(key)) {
      if (required) Fail(key, "an array of " + std::to_string(count) + " numbers (required)");
      return {};
    }
    const auto& v = doc_[key];
    if (!v.is_array() || v.size() != count) Fail(key, "an array of " + std::to_string(count) + " numbers");
    std::vector<float> out;
    for (size_t i = 0; i < count; ++i) {
      if (!v[i].is_number()) Fail(std::string(key) + "/" + std::to_string(i), "a number");
      out.push_back(v[i].get<float>());
    }
    return out;
  }
  const nlohmann::json* Raw(const char* key) {
    seen_.insert(key);
    return doc_.contains(key) ? &doc_[key] : nullptr;
  }
  void CheckNoOthers() const {
    for (auto it = doc_.begin(); it != doc_.end(); ++it)
      if (!seen_.count(it.key())) Fail(it.key(), "no member \"" + it.key() + "\" in this shape");
  }

 private:
  // Trims to_string's six decimals for messages: 0.500000 becomes 0.5, and 24.000000 becomes 24.
  static std::string Num(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }
  const nlohmann::json& doc_;
  const std::string& file_;
  std::set<std::string> seen_{"shape"};
};

// A descriptor read and checked: the picture's size and border, its paint and the shape's distance.
struct Shape {
  int width = 0, height = 0;
  Vec4 border{0, 0, 0, 0};
  Vec4 paint{1, 1, 1, 1};
  // Distance (pixels, negative inside) of a point given from the centre, y up.
  std::function<float(Vec2)> distance;
};

Shape ReadShape(const nlohmann::json& doc, const std::string& file) {
  if (!doc.is_object()) throw DataError(file, "/", "an object with a \"shape\"");
  Reader r(doc, file);
  const char* shapes = "one of \"roundedRect\", \"circle\", \"ring\", \"star\", \"polygon\"";
  if (!doc.contains("shape") || !doc["shape"].is_string()) r.Fail("shape", shapes);
  std::string shape = doc["shape"].get<std::string>();
  std::vector<float> size = r.Numbers("size", 2, true);
  if (size[0] < 1 || size[1] < 1 || size[0] > 2048 || size[1] > 2048)
    r.Fail("size", "two sizes from 1 to 2048 pixels");
  // Fractions are cut off, 64.7 to 64. The check for at least 1 comes first, so half is never zero
  // where the ellipse divides by it.
  int w = static_cast<int>(size[0]), h = static_cast<int>(size[1]);
  Vec2 half{w / 2.0f, h / 2.0f};
  std::vector<float> color = r.Numbers("color", 4, false);
  std::vector<float> border = r.Numbers("border", 4, false);

  Shape out;
  out.width = w;
  out.height = h;
  std::function<float(Vec2)>& distance = out.distance;
  if (shape == "roundedRect") {
    float radius = r.Number("radius", 0, 0, std::min(half.x, half.y));
    float outline = r.Number("outline", 0, 0, std::min(half.x, half.y));
    // The closures capture by value because they outlive this call. For 64 x 32 with radius 8, the
    // point (32, 0) gives q = (8, -8) and d = 8 + 0 - 8 = 0, on the edge; the centre gives -16.
    distance = [=](Vec2 p) {
      Vec2 q{std::fabs(p.x) - half.x + radius, std::fabs(p.y) - half.y + radius};
      float outside = Vec2{std::max(q.x, 0.0f), std::max(q.y, 0.0f)}.Length();
      float d = outside + std::min(std::max(q.x, q.y), 0.0f) - radius;
      // Folds the distance about the middle of the band: with outline 2, d = -1 becomes -1, while
      // d = 0 and d = -2 both become 0.
      return outline > 0 ? std::fabs(d + outline / 2) - outline / 2 : d;
    };
    float b = std::ceil(radius + 1);
    out.border = {b, b, b, b};
  } else if (shape == "circle" || shape == "ring") {
    // Asked for only by a ring, so a circle with a thickness is refused as an unknown member.
    float thickness = shape == "ring" ? r.Number("thickness", 0, 0.5f, std::min(half.x, half.y)) : 0;
    if (shape == "ring" && !doc.contains("thickness")) r.Fail("thickness", "a number (required)");
    distance = [=](Vec2 p) {
      float rad = std::min(half.x, half.y);
      // Scales the ellipse to a circle of the shorter half. At 64 x 32 a step along x counts half,
      // so the soft edge is about two pixels wide at the left and right ends.
      Vec2 q{p.x * rad / half.x, p.y * rad / half.y};
      float d = q.Length() - rad;
      return thickness > 0 ? std::fabs(d + thickness / 2) - thickness / 2 : d;
    };
  } else if (shape == "star" || shape == "polygon") {
    std::vector<Vec2> poly;
    float round = 0;
    if (shape == "star") {
      int points = static_cast<int>(r.Number("points", 5, 3, 24));
      float inner = r.Number("inner", 0.45f, 0.05f, 1);
      // A fraction of the shorter side: 0.04 of 64 pixels is 2.56. The points are drawn in by this
      // much and the distance grows the outline back, so the rounded top tip still touches the
      // picture's edge.
      round = r.Number("radius", 0.04f, 0, 0.3f) * std::min(half.x, half.y) * 2;
      for (int i = 0; i < points * 2; ++i) {
        float a = kPi / 2 + kPi * i / points;
        float k = (i % 2 == 0 ? 1.0f : inner);
        poly.push_back({std::cos(a) * (half.x - round) * k, std::sin(a) * (half.y - round) * k});
      }
    } else {
      const nlohmann::json* pts = r.Raw("points");
      if (!pts || !pts->is_array() || pts->size() < 3)
        r.Fail("points", "an array of at least 3 [x, y] points");
      for (size_t i = 0; i < pts->size(); ++i) {
        const auto& p = (*pts)[i];
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
          r.Fail("points/" + std::to_string(i), "a point [x, y] in 0..1");
        poly.push_back({(p[0].get<float>() - 0.5f) * w, (p[1].get<float>() - 0.5f) * h});
      }
    }
    distance = [poly, round](Vec2 p) { return PolygonDistance(poly, p) - round; };
  } else {
    r.Fail("shape", shapes);
  }
  // Must follow the branches, since each one registers the keys its shape accepts.
  r.CheckNoOthers();
  if (!border.empty()) out.border = {border[0], border[1], border[2], border[3]};
  if (!color.empty()) out.paint = {color[0], color[1], color[2], color[3]};
  return out;
}

}  // namespace

void CheckSpriteShape(const nlohmann::json& descriptor, const std::string& file) {
  ReadShape(descriptor, file);
}

SpritePicture DrawSpriteShape(const nlohmann::json& descriptor, const std::string& file) {
  const Shape shape = ReadShape(descriptor, file);
  const int w = shape.width, h = shape.height;
  const Vec2 half{w / 2.0f, h / 2.0f};
  const Vec4 paint = shape.paint;
  SpritePicture pic;
  pic.width = w;
  pic.height = h;
  pic.border = shape.border;
  pic.rgba.resize(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Vec2 p{x + 0.5f - half.x, half.y - (y + 0.5f)};
      // The edge itself gets half coverage; half a pixel inside gives 1 and half a pixel outside
      // gives 0.
      float coverage = std::clamp(0.5f - shape.distance(p), 0.0f, 1.0f);
      uint8_t* px = &pic.rgba[(static_cast<size_t>(y) * w + x) * 4];
      // Colour is written even where alpha is 0, and coverage goes into alpha alone: the pixels
      // are straight alpha, as HalveRgba expects.
      px[0] = static_cast<uint8_t>(std::lround(paint.x * 255));
      px[1] = static_cast<uint8_t>(std::lround(paint.y * 255));
      px[2] = static_cast<uint8_t>(std::lround(paint.z * 255));
      px[3] = static_cast<uint8_t>(std::lround(paint.w * coverage * 255));
    }
  return pic;
}

}  // namespace vt
