// Reads the scene's places and the level's pattern into the pure model, where matching is decided.
#include "board/BoardSnapshot.h"

#include <cmath>

#include "board/Brick.h"
#include "board/GridController.h"
#include "board/GridPlace.h"
#include "flow/CellGrid.h"
#include "flow/LevelSO.h"
#include "pieces/BricksInputController.h"
#include "platform/scene/GameObject.h"

namespace vt {

model::Board BoardSnapshot(const GridController& grid) {
  const auto& places = grid.Places;
  const int columns = static_cast<int>(places.size());
  // The first column's length stands for the whole board; the inner loop still checks each
  // column's own length, so a shorter one is not read past its end.
  const int rows = places.empty() ? 0 : static_cast<int>(places[0].size());
  if (columns > model::kMaxSide || rows > model::kMaxSide) return model::Board(0, 0);
  model::Board board(columns, rows);
  for (int i = 0; i < columns; ++i)
    for (int j = 0; j < rows && j < static_cast<int>(places[i].size()); ++j) {
      const GridPlace* place = places[i][j].get();
      const Brick* brick = place ? place->Brick() : nullptr;
      // Cells with no brick are not written and keep the value the Board constructor gave them.
      if (brick) board.At(i, j) = static_cast<int8_t>(brick->BrickModel);
    }
  return board;
}

model::Board PatternSnapshot(const LevelSO& level, const model::Board& board) {
  const CellGrid& authored = level.WinningPattern;
  // Sized like the board rather than like the authored pattern, so both can be compared cell by
  // cell with the same indices.
  model::Board pattern(board.width, board.height);
  for (int i = 0; i < board.width; ++i)
    for (int j = 0; j < board.height; ++j)
      if (auto m = authored.ModelAt(i, BricksInputController::Reverse(j, authored.height())))
        pattern.At(i, j) = static_cast<int8_t>(*m);
  return pattern;
}

model::Cell CellUnder(const GridController& grid, Vec3 position) {
  // With the grid object at x = -1.5, a position at x = 0.6 snaps to 0.5 and gives column 2.
  // lround absorbs float error that a plain cast would cut down to 1. Positions left of or below
  // the grid give negative indices.
  const Vec3 offset = grid.GetNearestPointOnGrid(position) - grid.Owner().GetTransform().Position();
  return {static_cast<int>(std::lround(offset.x)), static_cast<int>(std::lround(offset.y))};
}

}  // namespace vt
