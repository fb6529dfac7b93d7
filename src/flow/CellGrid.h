// An authored grid of width x height cells (each side 1 to 3), each empty or a brick template.
// Cell (x, y) is column x of row y, row 0 the top row as authored.
#pragma once

#include <optional>
#include <vector>

#include "flow/BrickModel.h"
#include "platform/resources/FieldReader.h"

namespace vt {

class CellGrid {
 public:
  static constexpr int kMaxSide = 3;

  struct Cell {
    TemplateRef brick;      // none: an empty cell
    BrickModel model = {};  // the model of the template's Brick (meaningless when empty)
  };

  CellGrid() : CellGrid(3, 3) {}
  CellGrid(int width, int height) : width_(width), height_(height), cells_(width * height) {}

  int width() const { return width_; }
  int height() const { return height_; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // The template at (x, y); none for an empty cell or outside the grid.
  TemplateRef cell(int x, int y) const {
    return Contains(x, y) ? cells_[y * width_ + x].brick : TemplateRef{};
  }
  // The brick model at (x, y); none for an empty cell or outside the grid (so it matches nothing).
  std::optional<BrickModel> ModelAt(int x, int y) const {
    if (!Contains(x, y) || !cells_[y * width_ + x].brick) return std::nullopt;
    return cells_[y * width_ + x].model;
  }
  bool IsEmpty(int x, int y) const { return !cell(x, y); }
  int FilledCount() const;

  void SetCell(int x, int y, TemplateRef brick, BrickModel model) {
    cells_.at(y * width_ + x) = {brick, model};
  }

 private:
  int width_, height_;
  std::vector<Cell> cells_;  // row by row, top row first
};

}  // namespace vt
