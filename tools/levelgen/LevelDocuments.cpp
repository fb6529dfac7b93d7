// Level and piece documents in the house layout, and names for pieces from their models and form.
#include "LevelDocuments.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "levels/DocumentLayout.h"

namespace vt::levelgen {
namespace {
namespace fs = std::filesystem;
using ojson = nlohmann::ordered_json;

using Cells = std::vector<std::pair<int, int>>;

// The form of a set of cells up to turning and mirroring, as sorted cells of the smallest variant.
Cells Canonical(Cells cells) {
  // Compares eight variants, four turns of the shape and four of its mirror image, and keeps the
  // smallest in sorted order. Two sets of cells thus give the same result exactly when one can be
  // turned or mirrored onto the other.
  Cells best;
  for (int mirror = 0; mirror < 2; ++mirror) {
    for (int turn = 0; turn < 4; ++turn) {
      int minX = 99, minY = 99;
      for (auto& [x, y] : cells) minX = std::min(minX, x), minY = std::min(minY, y);
      Cells v;
      // Shifted to start at 0, so where the shape lies makes no difference, nor do the negative
      // coordinates that turning produces.
      for (auto [x, y] : cells) v.push_back({x - minX, y - minY});
      std::sort(v.begin(), v.end());
      if (best.empty() || v < best) best = v;
      // A quarter turn: (1,0) becomes (0,1), then (-1,0). The pair is built before the assignment,
      // so the old x is still there when y receives it. Four turns bring the cells back to where
      // they began, ready for mirroring.
      for (auto& [x, y] : cells) std::tie(x, y) = std::pair{-y, x};
    }
    for (auto& [x, y] : cells) x = -x;
  }
  return best;
}

std::string FormName(const Cells& cells) {
  // The forms may be listed in any position, because both sides go through Canonical: an upright
  // pair of cells matches Bar2 as well.
  static const std::vector<std::pair<Cells, std::string>> known = {
      {{{0, 0}}, "Single"},
      {{{0, 0}, {1, 0}}, "Bar2"},
      {{{0, 0}, {1, 1}}, "Diagonal"},
      {{{0, 0}, {1, 0}, {2, 0}}, "Bar3"},
      {{{0, 0}, {1, 0}, {0, 1}}, "Corner"},
      {{{0, 0}, {1, 0}, {0, 1}, {1, 1}}, "Square"},
      {{{0, 0}, {1, 0}, {2, 0}, {0, 1}}, "L"},
      {{{0, 0}, {1, 0}, {2, 0}, {1, 1}}, "T"},
      {{{0, 0}, {1, 0}, {1, 1}, {2, 1}}, "Zigzag"},
      {{{1, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 2}}, "Plus"},
      {{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}}, "BigCorner"},
      {{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 0}}, "P"},
      {{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}}, "U"},
      {{{0, 0}, {1, 0}, {2, 0}, {1, 1}, {1, 2}}, "BigT"},
      {{{0, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 2}}, "Stairs"},
      {{{0, 0}, {1, 0}, {1, 1}, {1, 2}, {2, 2}}, "S"},
  };
  Cells form = Canonical(cells);
  for (const auto& [cellsOf, name] : known)
    if (Canonical(cellsOf) == form) return name;
  // Different unlisted forms of the same size share this name; PieceName tells them apart by
  // suffix.
  return "Shape" + std::to_string(cells.size());
}

std::string ModelName(int model) { return nlohmann::json(static_cast<BrickModel>(model)).get<std::string>(); }

ojson Grid(const std::vector<std::vector<int>>& rows, int width, int height) {
  ojson out = {{"width", width}, {"height", height}, {"rows", ojson::array()}};
  for (const auto& row : rows) {
    ojson r = ojson::array();
    // A negative model becomes null, an empty cell in the document.
    for (int m : row) r.push_back(m < 0 ? ojson(nullptr) : ojson("bricks/" + ModelName(m)));
    out["rows"].push_back(r);
  }
  return out;
}

}  // namespace

LevelDocuments::LevelDocuments(std::string dataFolder) : folder_(std::move(dataFolder)) {
  std::error_code ec;
  // With an error code a missing pieces folder gives an empty loop instead of an exception.
  // folder_ is used because the parameter has been moved from.
  for (auto& entry : fs::directory_iterator(fs::path(folder_) / "pieces", ec)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) continue;
    std::string name = "pieces/" + entry.path().stem().string();
    // Written out even when the document omits it, so that such a piece has the same text as one
    // that says false. The plain json type sorts its keys, so their order in the file does not
    // matter either.
    doc["Rotary"] = doc.value("Rotary", false);
    // If two documents have the same content, the first one met is the one reused, but both names
    // are recorded as taken.
    pieceByContent_.emplace(doc.dump(), name);
    contentByPiece_[name] = doc.dump();
  }
}

void LevelDocuments::Write(const std::string& relative, const nlohmann::ordered_json& document) const {
  fs::path path = fs::path(folder_) / relative;
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::trunc);
  out << model::DocumentLayout(document);
  // Also catches a file that could not be opened, as writing to it leaves the stream failed.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string LevelDocuments::PieceName(const Design::Piece& piece) {
  ojson doc = {{"Rotary", piece.rotary}, {"Shape", Grid(piece.rows, piece.width, piece.height)}};
  // Passing through the plain json type sorts the keys as the constructor does; the ordered text
  // would not match the index.
  std::string content = nlohmann::json::parse(doc.dump()).dump();
  if (auto it = pieceByContent_.find(content); it != pieceByContent_.end()) return it->second;

  Cells cells;
  std::vector<int> models;
  for (int y = 0; y < piece.height; ++y)
    for (int x = 0; x < piece.width; ++x)
      if (int m = piece.rows[y][x]; m >= 0) {
        cells.push_back({x, y});
        if (std::find(models.begin(), models.end(), m) == models.end()) models.push_back(m);
      }
  // Sorted so that the name does not depend on which model comes first in the grid.
  std::sort(models.begin(), models.end());
  std::string base;
  for (int m : models) base += ModelName(m);
  base += FormName(cells) + (piece.rotary ? "Turning" : "");
  std::string name = "pieces/" + base;
  // A name already taken here belongs to different content, so B, then C and so on is added until
  // one is free.
  for (char suffix = 'B'; contentByPiece_.contains(name); ++suffix) name = "pieces/" + base + suffix;
  Write(name + ".json", doc);
  // Recorded after the write, so a failed write leaves no entry, and a later level with this piece
  // reuses the document.
  pieceByContent_[content] = name;
  contentByPiece_[name] = content;
  return name;
}

std::string LevelDocuments::WriteLevel(const std::string& name, const Design& design, int threeStars,
                                       int twoStars) {
  ojson shapes = ojson::array();
  // Piece documents are written before the level that refers to them.
  for (const Design::Piece& p : design.pieces) shapes.push_back(PieceName(p));
  ojson doc = {{"ThreeStars", threeStars},
               {"TwoStars", twoStars},
               {"Shapes", shapes},
               {"WinningPattern", Grid(design.pattern, design.width, design.height)}};
  bool anyPlaced = false;
  for (const auto& row : design.placed)
    for (int m : row) anyPlaced |= m >= 0;
  // Left out when the box starts empty.
  if (anyPlaced) doc["PlacedBricks"] = Grid(design.placed, design.width, design.height);
  Write("levels/" + name + ".json", doc);
  return "levels/" + name;
}

void LevelDocuments::WriteLevelList(const std::vector<std::string>& levels, int repeatStart) {
  fs::path path = fs::path(folder_) / "_Configuration" / "LevelsConfiguration.json";
  // Used as it stands when the list is missing or does not parse to an object.
  ojson doc = {{"type", "LevelsConfiguration"}};
  if (std::ifstream in(path); in) {
    // The ordered type keeps the fields in their places, and the two set below replace their old
    // values there.
    ojson old = ojson::parse(in, nullptr, false);
    if (old.is_object()) doc = old;
  }
  doc["AllLevels"] = levels;
  doc["LevelRepeatStartIndex"] = repeatStart;
  // The reading stream closed with the if above, so the file can be truncated now. Unlike Write,
  // this creates no folder: _Configuration must already exist, or the check below throws.
  std::ofstream file(path, std::ios::trunc);
  file << model::DocumentLayout(doc);
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace vt::levelgen
