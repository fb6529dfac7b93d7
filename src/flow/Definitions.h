// Level, piece and theme definitions by document name ("levels/L001", "pieces/Bar2", "themes/Mint"),
// each read from data/<name>.json, checked, and kept until the data folder changes.
//
// levels/<name>.json: {"ThreeStars": 2, "TwoStars": 3, "Shapes": ["pieces/Bar2", ...],
//                      "WinningPattern": <grid>, "PlacedBricks": <grid, optional: none placed>}
// pieces/<name>.json: {"Rotary": true, "Shape": <grid>}
// themes/<name>.json: {"Material1": "theme_Mint_1", "Material2": "theme_Mint_2"}
// <grid>: {"width": 2, "height": 1, "rows": [["bricks/Red", null]]}, rows top first, each cell a brick
//         template name or null; width and height 1 to 3.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "flow/BrickSO.h"
#include "flow/CellGrid.h"
#include "flow/LevelSO.h"
#include "flow/MaterialsPairSO.h"

namespace vt {

class Resources;
class Template;

class Definitions {
 public:
  // Loaded on first use; an unknown name or a broken document throws DataError naming the requester's
  // file and place when given, else the document itself.
  static const LevelSO& Level(const std::string& name, const std::string& requesterFile = {},
                              const std::string& requesterPlace = {});
  static const BrickSO& Piece(const std::string& name, const std::string& requesterFile = {},
                              const std::string& requesterPlace = {});
  static const MaterialsPairSO& Theme(const std::string& name, const std::string& requesterFile = {},
                                      const std::string& requesterPlace = {});

  // Reads a grid (the JSON at place in file); with filledCells every cell must hold a brick template.
  static CellGrid ReadGrid(const nlohmann::json& grid, const std::string& file, const std::string& place,
                           Resources& resources, bool filledCells);
  // The BrickModel of a brick template's Brick component entry ("BrickModel": "<member>").
  static BrickModel ModelOfTemplate(const Template& brick, const std::string& file, const std::string& place);
};

}  // namespace vt
