// Builds the pure model of a level from its definition, with the game's place and piece conventions.
#pragma once

#include "model/BoardModel.h"

namespace vt {
struct LevelSO;
struct BrickSO;
}  // namespace vt

namespace vt::model {

// Place [i, j] takes authored cell (i, height - 1 - j); a piece's bricks come column by column, authored
// top row first, each at (x, -y).
Level FromLevel(const LevelSO& level);
PieceShape FromPiece(const BrickSO& piece);

}  // namespace vt::model
