// Level definitions to the pure model.
#include "model/LevelModel.h"

#include "flow/LevelSO.h"

namespace vt::model {
namespace {
// Converts authored grids into the solver's boards and pieces. Authored rows count from the top
// and board rows from the bottom, so FromGrid flips the row and FromPiece negates y; FromLevel
// applies both to a whole level.
Board FromGrid(const CellGrid& grid, int width, int height) {
  Board b(width, height);
  for (int i = 0; i < width; ++i)
    for (int j = 0; j < height; ++j)
      if (auto m = grid.ModelAt(i, grid.height() - 1 - j)) b.At(i, j) = static_cast<int8_t>(*m);
  return b;
}
}  // namespace

PieceShape FromPiece(const BrickSO& piece) {
  PieceShape s;
  s.rotary = piece.Rotary;
  const CellGrid& g = piece.Shape;
  for (int x = 0; x < g.width(); ++x)
    for (int y = 0; y < g.height(); ++y)
      if (auto m = g.ModelAt(x, y)) s.bricks.push_back({x, -y, static_cast<int8_t>(*m)});
  if (!s.bricks.empty()) {
    // Copied first, because the loop also changes the front brick. Bricks at (1, 0) and (1, -1)
    // become (0, 0) and (0, -1).
    PieceBrick first = s.bricks.front();
    for (PieceBrick& b : s.bricks) b.x -= first.x, b.y -= first.y;
  }
  return s;
}

Level FromLevel(const LevelSO& level) {
  // Both boards take the pattern's size, as the solver compares them cell by cell.
  int w = level.WinningPattern.width(), h = level.WinningPattern.height();
  Level l;
  l.target = FromGrid(level.WinningPattern, w, h);
  l.start = FromGrid(level.PlacedBricks, w, h);
  for (const BrickSO* piece : level.Shapes)
    if (piece) l.pieces.push_back(FromPiece(*piece));
  return l;
}

}  // namespace vt::model
