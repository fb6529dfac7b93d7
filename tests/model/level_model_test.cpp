// Level definitions to the play model: the board's place convention and the pieces' brick order.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "flow/BrickSO.h"
#include "flow/LevelSO.h"
#include "model/LevelModel.h"
#include "platform/resources/Resources.h"

namespace vt::model {
namespace {

class LevelModel : public ::testing::Test {
 protected:
  LevelModel() : resources_(VANTREL_DATA_DIR) {}
  void Set(CellGrid& grid, int x, int y, BrickModel model) {
    std::string name = "bricks/" + nlohmann::json(model).get<std::string>();
    grid.SetCell(x, y, TemplateRef{&resources_.GetTemplate(name)}, model);
  }
  Resources resources_;
};

TEST_F(LevelModel, PlacesCountRowsFromTheBottomOfTheAuthoredGrid) {
  LevelSO level;
  level.WinningPattern = CellGrid(2, 3);  // 2 columns, 3 rows
  for (int x = 0; x < 2; ++x)
    for (int y = 0; y < 3; ++y) Set(level.WinningPattern, x, y, BrickModel::Red);
  Set(level.WinningPattern, 1, 2, BrickModel::Blue);     // authored bottom right
  Set(level.WinningPattern, 0, 0, BrickModel::Choco03);  // authored top left
  level.PlacedBricks = CellGrid(2, 3);
  Set(level.PlacedBricks, 0, 1, BrickModel::Brick17);
  Level l = FromLevel(level);
  EXPECT_EQ(l.target.width, 2);
  EXPECT_EQ(l.target.height, 3);
  EXPECT_EQ(l.target.At(1, 0), static_cast<int8_t>(BrickModel::Blue));
  EXPECT_EQ(l.target.At(0, 2), static_cast<int8_t>(BrickModel::Choco03));
  EXPECT_EQ(l.start.At(0, 1), static_cast<int8_t>(BrickModel::Brick17));
  EXPECT_EQ(l.start.At(1, 1), kEmpty);
}

TEST_F(LevelModel, PieceBricksGoColumnByColumnFromTheFirst) {
  BrickSO piece;
  piece.Rotary = true;
  piece.Shape = CellGrid(2, 2);
  Set(piece.Shape, 0, 0, BrickModel::Red);    // (0, 0)
  Set(piece.Shape, 0, 1, BrickModel::Green);  // (0, -1)
  Set(piece.Shape, 1, 1, BrickModel::Blue);   // (1, -1)
  PieceShape s = FromPiece(piece);
  ASSERT_EQ(s.bricks.size(), 3u);
  EXPECT_TRUE(s.rotary);
  EXPECT_EQ(s.bricks[1].x, 0);
  EXPECT_EQ(s.bricks[1].y, -1);
  EXPECT_EQ(s.bricks[2].x, 1);
  EXPECT_EQ(s.bricks[2].y, -1);
  EXPECT_EQ(s.bricks[2].model, static_cast<int8_t>(BrickModel::Blue));

  // Offsets are from the first brick, which need not be at the grid's corner.
  BrickSO diagonal;
  diagonal.Shape = CellGrid(2, 2);
  Set(diagonal.Shape, 1, 0, BrickModel::Black);
  Set(diagonal.Shape, 0, 1, BrickModel::Black);
  PieceShape d = FromPiece(diagonal);
  ASSERT_EQ(d.bricks.size(), 2u);
  EXPECT_EQ(d.bricks[0].x, 0);  // column 0 comes first: the lower left brick
  EXPECT_EQ(d.bricks[1].x, 1);
  EXPECT_EQ(d.bricks[1].y, 1);
}

}  // namespace
}  // namespace vt::model
