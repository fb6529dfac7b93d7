// Reads a mesh descriptor: checks every parameter, then runs the shape's generator.
#include "render/MeshDescriptor.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "platform/core/DataError.h"
#include "render/MeshShapes.h"
#include "render/SceneLights.h"
#include "render/SymbolShapes.h"

namespace vt {
namespace {

// Reads members by key and notes every key asked for in seen_, present or not, which is what lets
// CheckNoOthers spot strangers. It keeps references to the document and the file name, so both
// must outlive it.
class Reader {
 public:
  Reader(const nlohmann::json& doc, const std::string& file) : doc_(doc), file_(file) {}

  // An empty fallback makes the member required. The fallback itself is returned without the range
  // check. The limit is inclusive: with the default min, 0 passes and -0.1 fails, so shapes that
  // need more than zero test that themselves.
  float Number(const char* key, std::optional<float> fallback, float min = 0) {
    seen_.insert(key);
    if (!doc_.contains(key)) {
      if (!fallback) Fail(key, "a number (required)");
      return *fallback;
    }
    const auto& v = doc_[key];
    if (!v.is_number()) Fail(key, "a number");
    float f = v.get<float>();
    if (f < min) Fail(key, "a number of at least " + std::to_string(min));
    return f;
  }

  // An optional vector that is absent comes back as count zeros; one that is present must have
  // exactly count numbers. With positive set, zero is refused too: a size of [1, 0, 2] fails at
  // "/size/1".
  std::vector<float> Vector(const char* key, size_t count, bool required, bool positive) {
    seen_.insert(key);
    if (!doc_.contains(key)) {
      if (required) Fail(key, "an array of " + std::to_string(count) + " numbers (required)");
      return std::vector<float>(count, 0.0f);
    }
    const auto& v = doc_[key];
    if (!v.is_array() || v.size() != count) Fail(key, "an array of " + std::to_string(count) + " numbers");
    std::vector<float> out;
    for (size_t i = 0; i < count; ++i) {
      if (!v[i].is_number()) Fail(std::string(key) + "/" + std::to_string(i), "a number");
      float f = v[i].get<float>();
      if (positive && f <= 0) Fail(std::string(key) + "/" + std::to_string(i), "a number above 0");
      out.push_back(f);
    }
    return out;
  }

  // Does not fail by itself: an absent member and one that is not a string both give empty text,
  // and the caller decides what to make of it.
  std::string Text(const char* key) {
    seen_.insert(key);
    if (!doc_.contains(key) || !doc_[key].is_string()) return {};
    return doc_[key].get<std::string>();
  }

  // An absent member means no closed side, the same as an empty array. The order of the list is
  // kept.
  std::vector<WallSide> Sides(const char* key) {
    seen_.insert(key);
    std::vector<WallSide> out;
    if (!doc_.contains(key)) return out;
    const auto& v = doc_[key];
    if (!v.is_array()) Fail(key, "an array of sides (\"left\", \"right\", \"bottom\", \"top\")");
    for (size_t i = 0; i < v.size(); ++i) {
      // An entry that is not a string becomes empty text, matches no side and so ends in Fail with
      // its index.
      std::string s = v[i].is_string() ? v[i].get<std::string>() : "";
      std::string place = std::string(key) + "/" + std::to_string(i);
      if (s == "left")
        out.push_back(WallSide::Left);
      else if (s == "right")
        out.push_back(WallSide::Right);
      else if (s == "bottom")
        out.push_back(WallSide::Bottom);
      else if (s == "top")
        out.push_back(WallSide::Top);
      else
        Fail(place, "one of \"left\", \"right\", \"bottom\", \"top\"");
    }
    return out;
  }

  // Every member must be one the shape knows.
  void CheckNoOthers() {
    // Call this only after every member of the shape has been read, since a key not yet asked for
    // would be reported as unknown.
    for (auto it = doc_.begin(); it != doc_.end(); ++it)
      if (!seen_.count(it.key())) Fail(it.key(), "no member \"" + it.key() + "\" in this shape");
  }

  // Always throws, so callers may use the checked value right after, as when kind is dereferenced
  // below.
  [[noreturn]] void Fail(const std::string& place, const std::string& expected) {
    throw DataError(file_, "/" + place, expected);
  }

 private:
  const nlohmann::json& doc_;
  const std::string& file_;
  // Starts with "shape" because ReadMesh takes that one from the document directly, not through
  // the Reader.
  std::set<std::string> seen_{"shape"};
};

// Reads and checks the descriptor; runs the shape's generator only when build is set.
MeshData ReadMesh(const nlohmann::json& descriptor, const std::string& file, bool build,
                  bool coarse = false) {
  // Must come before any keyed lookup, which needs an object.
  if (!descriptor.is_object()) throw DataError(file, "/", "an object with a \"shape\"");
  Reader r(descriptor, file);
  if (!descriptor.contains("shape") || !descriptor["shape"].is_string())
    r.Fail("shape", "one of \"beveledBox\", \"boxWall\", \"lid\", \"quad\"");
  std::string shape = descriptor["shape"].get<std::string>();
  // Read ahead of the branches because every shape accepts it; left out, it is zero and the mesh
  // stays where its generator put it.
  std::vector<float> offset = r.Vector("offset", 3, false, false);

  MeshData mesh;
  if (shape == "beveledBox") {
    std::vector<float> s = r.Vector("size", 3, true, true);
    float bevel = r.Number("bevel", 0.0f);
    // A bevel wider than half the thinnest side rounds that side fully (the generator clamps it).
    float inset = r.Number("inset", 0.0f);
    // With a depth of 0.2, an inset of 0.2 is refused and 0.19 passes, so the pressed panel stays
    // in front of the back face.
    if (inset >= s[2]) r.Fail("inset", "less than the depth of the box");
    // A rounded face with a flat middle has 2 * (segments + 1) grid lines each way: 6 lines and 25
    // quads with two segments, 4 lines and 9 quads with one, when there is no inset.
    if (build) mesh = BeveledBox({s[0], s[1], s[2]}, bevel, inset, coarse ? 1 : kBevelSegments);
  } else if (shape == "boxWall") {
    std::vector<float> s = r.Vector("size", 2, true, true);
    std::vector<WallSide> closed = r.Sides("closed");
    float height = r.Number("height", std::nullopt);
    float wall = r.Number("wall", std::nullopt);
    float floor = r.Number("floor", std::nullopt);
    // Keeps walls on opposite sides from overlapping: on a 1 by 2 floor a wall of 0.5 passes,
    // where the two would just meet, and 0.6 fails.
    if (wall * 2 > std::min(s[0], s[1])) r.Fail("wall", "at most half the floor's side");
    // The shade is baked into the floor's vertices from the key direction of a default
    // SceneLights, so another light direction at run time does not change it.
    if (build) mesh = BoxWall({s[0], s[1]}, closed, height, wall, floor, SceneLights{}.keyDir);
  } else if (shape == "lid") {
    std::vector<float> s = r.Vector("size", 2, true, true);
    float height = r.Number("height", std::nullopt);
    if (height <= 0) r.Fail("height", "a number above 0");
    float bevel = r.Number("bevel", 0.0f);
    if (build) mesh = Lid({s[0], s[1]}, height, bevel);
  } else if (shape == "quad") {
    std::vector<float> s = r.Vector("size", 2, true, true);
    if (build) mesh = Quad({s[0], s[1]});
  } else if (shape == "symbol") {
    std::optional<SymbolKind> kind = SymbolKindFromName(r.Text("symbol"));
    if (!kind) r.Fail("symbol", "one of " + std::string(kSymbolNames));
    float size = r.Number("size", std::nullopt);
    if (size <= 0) r.Fail("size", "a number above 0");
    float height = r.Number("height", std::nullopt);
    if (height <= 0) r.Fail("height", "a number above 0");
    // Only this shape and beveledBox make use of coarse. MeshCache::Coarse tests for the same two
    // names, so a further shape with a coarse form has to be added there as well.
    if (build) mesh = Symbol(*kind, size, height, coarse);
  } else {
    r.Fail("shape", "one of \"beveledBox\", \"boxWall\", \"lid\", \"quad\", \"symbol\"");
  }
  // Runs after the branch, when seen_ holds just the members this shape knows: a "bevel" given to
  // a quad is refused here.
  r.CheckNoOthers();
  mesh.Translate({offset[0], offset[1], offset[2]});
  return mesh;
}

}  // namespace

MeshData BuildMesh(const nlohmann::json& descriptor, const std::string& file, bool coarse) {
  return ReadMesh(descriptor, file, true, coarse);
}

// The mesh that comes back is empty and dropped; the result is whether ReadMesh throws. Sharing
// that function keeps these checks the same as those of BuildMesh.
void CheckMeshDescriptor(const nlohmann::json& descriptor, const std::string& file) {
  ReadMesh(descriptor, file, false);
}

}  // namespace vt
