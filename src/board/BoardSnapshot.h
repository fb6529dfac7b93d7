// The scene's board as the rules of play see it: places, bricks and the level's pattern as model boards.
#pragma once

#include "model/BoardModel.h"
#include "platform/math/Vector.h"

namespace vt {

class GridController;
struct LevelSO;

// The bricks lying on the places: place [i, j] (column i from the left, row j from the bottom) holds its
// brick's model; a place without a brick, or one that is gone, is empty. A board larger than the model
// holds (the level loader refuses the patterns that would make one) reads as a board without places.
model::Board BoardSnapshot(const GridController& grid);
// The level's winning pattern at the size of board: place [i, j] wants the model of the authored cell
// (i, Reverse(j, height)); a place outside the pattern wants nothing and so never matches.
model::Board PatternSnapshot(const LevelSO& level, const model::Board& board);
// The place under a world position: the grid point nearest to it (the board's own rule), counted in
// places from the grid object; off the board when no place lies there.
model::Cell CellUnder(const GridController& grid, Vec3 position);

}  // namespace vt
