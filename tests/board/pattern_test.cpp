// The target pattern above the board: cell layout, scale, centring, the drop-in and its reset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/Brick.h"
#include "board/GridController.h"
#include "board/board_scene.h"
#include "flow/GameplayConfiguration.h"
#include "platform/math_near.h"
#include "platform/scene/GameObject.h"

namespace vt::test {
namespace {

// Checks the small copy of the winning pattern that hangs above the board. GenerateGrid fills the
// holder with one brick for each pattern cell, scales it to 0.7 and drops it together with a
// separate decoration object from 8 units higher. Tests step past the drop and then look bricks up
// by world position, so centring, spacing and row order are judged by where things end up and not
// by child order.
class PatternTest : public BoardScene {
 protected:
  // Hides the row-based BoardScene::Grid; levels here come from Level.
  GridController& Grid() { return *GridController::Instance(); }
  Transform& Holder() { return Grid().patternParent->GetTransform(); }
  Transform& Visuals() { return Grid().patternParentVisuals->GetTransform(); }
  float DropTime() { return GameplayConfiguration::Instance()->BoxEntersAndLeavingTime; }
  // The pattern cell standing at world (x, y), or none.
  Brick* CellAt(float x, float y) {
    // Depth is not compared, so a caller who cares about z must check it separately.
    for (Transform* child : Holder().Children()) {
      Vec3 p = child->Position();
      if (std::fabs(p.x - x) < 1e-3f && std::fabs(p.y - y) < 1e-3f)
        return child->Owner().GetComponent<Brick>();
    }
    return nullptr;
  }
};

TEST_F(PatternTest, ANineCellPatternStandsAboveTheBoardInTheBoardsArrangement) {
  // Nine different models, so any mirrored, turned or transposed layout puts a wrong brick
  // somewhere.
  LevelSO level =
      Level({{"Red", "Green", "Blue"}, {"Purple", "Yellow", "Black"}, {"Choco01", "Choco02", "Brick30"}});
  Grid().DestroyLevel();
  Grid().GenerateGrid(level);
  // Read before any frame runs. The holder sits on the bottom left cell, so it starts at 11.3 and
  // ends at 3.3, while the decoration goes from 12 to 4.
  EXPECT_NEAR(Holder().Position().y, 12 - 0.7f, 1e-4f) << "starts 8 units higher";
  EXPECT_TRUE(Near(Visuals().Position(), {0, 12, 0}));
  RunFor(DropTime() + 0.05);

  ASSERT_EQ(Holder().ChildCount(), 9);
  // Cells are one unit apart before scaling, hence 0.7 apart around the centre (0, 4).
  const float xs[] = {-0.7f, 0, 0.7f}, ys[] = {3.3f, 4, 4.7f};
  const std::vector<std::vector<BrickModel>> boardRows = {
      // board row 0 (bottom) first
      {BrickModel::Choco01, BrickModel::Choco02, BrickModel::Brick30},
      {BrickModel::Purple, BrickModel::Yellow, BrickModel::Black},
      {BrickModel::Red, BrickModel::Green, BrickModel::Blue}};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE("cell [" + std::to_string(i) + ", " + std::to_string(j) + "]");
      Brick* cell = CellAt(xs[i], ys[j]);
      ASSERT_TRUE(cell);
      EXPECT_EQ(cell->BrickModel, boardRows[j][i]);
      EXPECT_NEAR(cell->GetTransform().Position().z, -0.25f, 1e-4f);
      EXPECT_TRUE(Near(cell->GetTransform().LossyScale(), {0.7f, 0.7f, 0.7f}));
      EXPECT_TRUE(Near(cell->GetTransform().EulerAngles(), {0, 0, 0}, 1e-3f));
    }
  EXPECT_TRUE(Near(Holder().LocalScale(), {0.7f, 0.7f, 0.7f}));
  EXPECT_TRUE(Near(Holder().Position(), {-0.7f, 3.3f, -0.25f}));
  EXPECT_TRUE(Near(Visuals().Position(), {0, 4, 0}));
}

TEST_F(PatternTest, SmallerPatternsAreCentredOnTheSamePoint) {
  struct Case {
    std::vector<std::vector<std::string>> rows;
    std::vector<Vec3> cells;
  };
  // With two columns the centre falls between cells: each is half of 0.7 to the side, at -0.35 and
  // 0.35.
  const std::vector<Case> cases = {
      {{{"Red"}}, {{0, 4, -0.25f}}},
      {{{"Red", "Blue"}}, {{-0.35f, 4, -0.25f}, {0.35f, 4, -0.25f}}},
      {{{"Red"}, {"Blue"}, {"Green"}}, {{0, 3.3f, -0.25f}, {0, 4, -0.25f}, {0, 4.7f, -0.25f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cells.size());
    Grid().DestroyLevel();
    Grid().GenerateGrid(Level(c.rows));
    RunFor(DropTime() + 0.05);
    // The count together with the lookups below leaves no room for a stray cell.
    ASSERT_EQ(Holder().ChildCount(), static_cast<int>(c.cells.size()));
    for (Vec3 at : c.cells) EXPECT_TRUE(CellAt(at.x, at.y)) << at.x << ", " << at.y;
    EXPECT_TRUE(Near(Visuals().Position(), {0, 4, 0}));
  }
}

TEST_F(PatternTest, ABuildStartsFromTheOriginWhereverThePatternWasLeft) {
  LevelSO level = Level({{"Red", "Green"}, {"Blue", "Black"}});
  Grid().DestroyLevel();
  Grid().GenerateGrid(level);
  RunFor(DropTime() + 0.05);
  Vec3 rest = Holder().Position();

  // Spoils position, scale and decoration after a finished build. A build that worked from the
  // current state would carry these values over, for instance a scale of 2 into the final 0.7.
  Holder().SetPosition({3, 20, 1});
  Holder().SetLocalScale({2, 2, 2});
  Visuals().SetPosition({-5, 11, 4});
  Grid().DestroyLevel();
  EXPECT_EQ(Holder().ChildCount(), 0);
  Grid().GenerateGrid(level);
  RunFor(DropTime() + 0.05);
  // The first build's resting point is the reference, so the two builds must agree.
  EXPECT_TRUE(Near(Holder().Position(), rest));
  EXPECT_TRUE(Near(Holder().LocalScale(), {0.7f, 0.7f, 0.7f}));
  EXPECT_TRUE(Near(Visuals().Position(), {0, 4, 0}));
}

}  // namespace
}  // namespace vt::test
