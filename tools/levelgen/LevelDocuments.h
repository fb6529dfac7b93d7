// Writes designed levels and their pieces as the data folder's plain documents, in the house layout
// (one grid row a line), reusing a piece document whenever one with the same content exists.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "LevelDesigner.h"

namespace vt::levelgen {

class LevelDocuments {
 public:
  explicit LevelDocuments(std::string dataFolder);

  // Writes levels/<name>.json (and any new piece documents); returns the level's name "levels/<name>".
  std::string WriteLevel(const std::string& name, const Design& design, int threeStars, int twoStars);
  // Sets AllLevels and LevelRepeatStartIndex of the level list, keeping its other fields.
  void WriteLevelList(const std::vector<std::string>& levels, int repeatStart);

 private:
  std::string PieceName(const Design::Piece& piece);
  void Write(const std::string& relative, const nlohmann::ordered_json& document) const;

  std::string folder_;
  std::map<std::string, std::string> pieceByContent_;  // compact JSON -> "pieces/<name>"
  std::map<std::string, std::string> contentByPiece_;
};

}  // namespace vt::levelgen
