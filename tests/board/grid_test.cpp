// Building the board in the shipped scene: wall pieces and turns, centring and entrance, starting
// bricks, the nearest grid point, teardown, theme materials and the scene-dump fields of places.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "board/Brick.h"
#include "board/GridController.h"
#include "board/GridPlace.h"
#include "board/board_scene.h"
#include "flow/AssetsConfiguration.h"
#include "flow/GameplayConfiguration.h"
#include "flow/MaterialsPairSO.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/math_near.h"
#include "platform/resources/SceneDump.h"
#include "platform/scene/GameObject.h"

namespace vt::test {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Builds levels on the scene's own GridController and checks the resulting places, bricks and
// materials by position, name and identity. A test makes a level from rows of model names, clears
// the board, generates the grid and steps the clock until the entrance has ended, since positions
// are not final before that. Authored rows count from the top, while places are indexed
// [column][row] with row 0 at the bottom, so most expectations hinge on that flip.
Rows Filled(int columns, int rows, const std::string& model = "Red") {
  return Rows(rows, std::vector<std::string>(columns, model));
}

// The turn about z in [0, 360).
float TurnOf(const GridPlace& place) { return place.GetTransform().EulerAngles().z; }
// Brings angles from -360 up into one turn, so an expected -90 and a measured 270 compare as
// equal.
float Wrapped(float degrees) { return std::fmod(degrees + 360.0f, 360.0f); }

class GridTest : public BoardScene {
 protected:
  // Hides BoardScene::Grid(rows) within this fixture; Level still reaches that one, which is why
  // the tests describe boards through Level.
  GridController& Grid() { return *GridController::Instance(); }
  Vec3 GridPosition() { return Grid().GetTransform().Position(); }
  float EntranceTime() { return GameplayConfiguration::Instance()->BoxEntersAndLeavingTime; }
  // Builds a level on a cleared board and lets the entrance finish.
  void Build(const LevelSO& level) {
    // SetUp has already put the first level on the board, so it must go before another is
    // generated.
    Grid().DestroyLevel();
    Grid().GenerateGrid(level);
    // The extra 0.05 s is three frames, enough for the entrance to have ended whatever the
    // rounding of the clock.
    RunFor(EntranceTime() + 0.05);
  }
};

// i counts columns from the left and j rows from the bottom; angle is in degrees about z and may
// be negative.
struct Expected {
  int i, j;
  const char* tile;
  float angle;
};
struct BoardCase {
  int columns, rows;
  std::vector<Expected> places;
};

// In a full board the turn grows by 90 degrees from one corner to the next, counter-clockwise from
// 0 at the bottom left, and the edges follow suit from 0 at the bottom. A board one cell wide or
// high needs other pieces: closed ends (Corner180), a middle with two walls (EdgeX2), and Single
// for 1 x 1. A column uses the same pieces as a row, turned by 90.
TEST_F(GridTest, WallPiecesAndTurnsFollowTheBoardSize) {
  const std::vector<BoardCase> cases = {
      {3,
       3,
       {{0, 2, "Corner", -90},
        {1, 2, "Edge", 180},
        {2, 2, "Corner", 180},
        {0, 1, "Edge", -90},
        {1, 1, "Tile", 0},
        {2, 1, "Edge", 90},
        {0, 0, "Corner", 0},
        {1, 0, "Edge", 0},
        {2, 0, "Corner", 90}}},
      {1, 3, {{0, 0, "Corner180", 90}, {0, 1, "EdgeX2", 90}, {0, 2, "Corner180", -90}}},
      {3, 1, {{0, 0, "Corner180", 0}, {1, 0, "EdgeX2", 0}, {2, 0, "Corner180", 180}}},
      {1, 2, {{0, 0, "Corner180", 90}, {0, 1, "Corner180", -90}}},
      {2, 1, {{0, 0, "Corner180", 0}, {1, 0, "Corner180", 180}}},
      {1, 1, {{0, 0, "Single", 0}}},
      {2, 2, {{0, 0, "Corner", 0}, {1, 0, "Corner", 90}, {1, 1, "Corner", 180}, {0, 1, "Corner", -90}}},
      {2, 3, {{0, 1, "Edge", -90}, {1, 1, "Edge", 90}, {0, 2, "Corner", -90}}},
      {3, 2, {{1, 0, "Edge", 0}, {1, 1, "Edge", 180}, {2, 1, "Corner", 180}}},
  };
  // The cases run on one scene, so each build also has to replace the board of the case before it,
  // whatever its size.
  for (const BoardCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
    LevelSO level = Level(Filled(c.columns, c.rows));
    Build(level);
    ASSERT_EQ(Grid().Places.size(), static_cast<size_t>(c.columns));
    ASSERT_EQ(Grid().Places[0].size(), static_cast<size_t>(c.rows));
    // One child for each place; a leftover from the previous size would raise the count.
    EXPECT_EQ(Grid().GetTransform().ChildCount(), c.columns * c.rows);
    for (const Expected& e : c.places) {
      SCOPED_TRACE("place [" + std::to_string(e.i) + ", " + std::to_string(e.j) + "]");
      GridPlace* place = Grid().Places[e.i][e.j].get();
      ASSERT_TRUE(place);
      EXPECT_EQ(place->Owner().Name(), e.tile);
      // The template's name carries the folder, board/Corner, while the object made from it is
      // plain Corner.
      EXPECT_EQ(Grid().ApropirateTile(e.i, e.j, level)->Name(), std::string("board/") + e.tile);
      EXPECT_NEAR(Wrapped(TurnOf(*place)), Wrapped(e.angle), 1e-3f);
      // Places stand one unit apart, measured from the grid object, so the check does not depend
      // on where the board rests.
      EXPECT_TRUE(Near(place->GetTransform().Position() - GridPosition(),
                       {static_cast<float>(e.i), static_cast<float>(e.j), 0}));
    }
  }
}

TEST_F(GridTest, TheBoardSlidesInFromTheLeftAndRestsCentredBelowTheOrigin) {
  const std::vector<std::pair<int, int>> sizes = {{3, 3}, {2, 3}, {1, 1}, {3, 1}};
  for (auto [columns, rows] : sizes) {
    SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows));
    Grid().DestroyLevel();
    // Generated without Build, because the position has to be read before the first frame moves
    // the board.
    Grid().GenerateGrid(Level(Filled(columns, rows)));
    // For 2 x 3 this gives x = -1/2 and y = -2/2 - 1 = -2. The grid object sits on place [0][0],
    // so half the span is taken off to centre the board.
    Vec3 rest{-(columns - 1) / 2.0f, -(rows - 1) / 2.0f - 1, -0.25f};
    EXPECT_TRUE(Near(GridPosition(), rest + Vec3{-8, 0, 0}));
    // Halfway through, x must lie strictly between start and rest, which rules out a jump at
    // either end without fixing the easing curve.
    RunFor(EntranceTime() / 2);
    EXPECT_GT(GridPosition().x, rest.x - 8);
    EXPECT_LT(GridPosition().x, rest.x);
    RunFor(EntranceTime() / 2 + 0.05);
    EXPECT_TRUE(Near(GridPosition(), rest));
    // The board's centre lies at (0, -1, -0.25).
    Vec3 first = Grid().Places[0][0]->GetTransform().Position();
    Vec3 last = Grid().Places[columns - 1][rows - 1]->GetTransform().Position();
    EXPECT_TRUE(Near((first + last) * 0.5f, {0, -1, -0.25f}));
  }
}

TEST_F(GridTest, StartingBricksLandOnTheBoardRowsCountedFromTheBottom) {
  // Three different models in unsymmetrical cells, so a mirrored or transposed board cannot pass.
  Build(Level(Filled(3, 3), {{"Blue", "", ""},  // authored top row: board row 2
                             {"", "", ""},
                             {"", "Green", "Black"}}));  // authored row 2: board row 0
  auto brickAt = [&](int i, int j) { return Grid().Places[i][j]->Brick(); };
  ASSERT_TRUE(brickAt(0, 2));
  EXPECT_EQ(brickAt(0, 2)->BrickModel, BrickModel::Blue);
  ASSERT_TRUE(brickAt(1, 0));
  EXPECT_EQ(brickAt(1, 0)->BrickModel, BrickModel::Green);
  ASSERT_TRUE(brickAt(2, 0));
  EXPECT_EQ(brickAt(2, 0)->BrickModel, BrickModel::Black);
  // Counting over the whole board shows that no brick was laid twice or in a cell authored as
  // empty.
  int filled = 0;
  for (auto& column : Grid().Places)
    for (auto& place : column) filled += place->Brick() != nullptr;
  EXPECT_EQ(filled, 3);

  // Place [0][2] is a corner turned by -90, which makes it a fit place to see that the brick keeps
  // its own upright turn and its offset along world z.
  GridPlace& place = *Grid().Places[0][2];
  Brick& brick = *place.Brick();
  EXPECT_EQ(brick.GetTransform().Parent(), &place.GetTransform());
  EXPECT_TRUE(Near(brick.GetTransform().Position(), place.GetTransform().Position() + Vec3{0, 0, -0.25f}));
  EXPECT_FALSE(brick.Parent);
  EXPECT_TRUE(Near(brick.GetTransform().EulerAngles(), {0, 0, 0}, 1e-3f)) << "not turned with its place";

  // Two columns, three rows: place [1, 0] takes authored cell (1, 2).
  Build(Level(Filled(2, 3), {{"", ""}, {"", ""}, {"", "Purple"}}));
  // With width and height unequal, swapping the two in the row flip would miss this cell: the row
  // is 3 - 1 - 2 = 0.
  ASSERT_TRUE(Grid().Places[1][0]->Brick());
  EXPECT_EQ(Grid().Places[1][0]->Brick()->BrickModel, BrickModel::Purple);
}

TEST_F(GridTest, NearestGridPointRoundsHalfwayToEvenAndStaysInThePlacesPlane) {
  Build(Level(Filled(3, 3)));
  Vec3 p00 = Grid().Places[0][0]->GetTransform().Position();
  struct Case {
    Vec3 offset, expected;
  };
  // Halves go to the even neighbour: 0.5 to 0, but 1.5 and 2.5 both to 2, and 3.5 to 4.
  const std::vector<Case> cases = {
      {{0.5f, 0, 0}, {0, 0, 0}}, {{1.5f, 0, 0}, {2, 0, 0}},      {{2.5f, 0, 0}, {2, 0, 0}},
      {{3.5f, 0, 0}, {4, 0, 0}}, {{-0.5f, 0, 0}, {0, 0, 0}},     {{0, 0.5f, 0}, {0, 0, 0}},
      {{0, 1.5f, 0}, {0, 2, 0}}, {{1.49f, 0.51f, 0}, {1, 1, 0}}, {{0.2f, -0.7f, -3}, {0, -1, 0}},
      {{1, 1, 9}, {1, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.offset.x) + ", " + std::to_string(c.offset.y) + ", " +
                 std::to_string(c.offset.z));
    EXPECT_TRUE(Near(Grid().GetNearestPointOnGrid(p00 + c.offset), p00 + c.expected));
  }
  EXPECT_EQ(Grid().GetNearestPointOnGrid(p00 + Vec3{1, 0, -0.3f}),
            Grid().Places[1][0]->GetTransform().Position())
      << "comparable with a place's position as it stands";

  // While the board slides in, the answer follows the grid object where it is.
  Grid().DestroyLevel();
  Grid().GenerateGrid(Level(Filled(3, 3)));
  RunFor(0.1);
  // Read after the step and with no frame before the query, so both see the board at the same
  // spot.
  Vec3 g = GridPosition();
  EXPECT_TRUE(Near(Grid().GetNearestPointOnGrid(g + Vec3{1.2f, 0.9f, 5}), g + Vec3{1, 1, 0}));
}

// The middle of the bounds is not the average. The children stand at x 0, 1, 5 and y 4, 4, -2: the
// bounds give (2.5, 1), the average would give (2, 2), and leaving out the inactive child would
// give (0.5, 4). A counted grandchild would push x to 50. Depth is 0.25 whatever the children's z.
TEST_F(GridTest, CentroidIsTheMiddleOfTheChildrensBoundsWithAFixedDepth) {
  GameObject* holder = rt->GetScene().CreateObject("Holder");
  for (float x : {0.0f, 1.0f, 5.0f}) {
    GameObject* child = rt->GetScene().CreateObject("Child", &holder->GetTransform());
    child->GetTransform().SetPosition({x, x == 5 ? -2.0f : 4.0f, 3 + x});
    child->SetActive(x != 5);  // inactive children count too
  }
  GameObject* grandchild =
      rt->GetScene().CreateObject("Deep", &holder->GetTransform().GetChild(0)->Owner().GetTransform());
  grandchild->GetTransform().SetPosition({100, 100, 100});  // only direct children count
  EXPECT_TRUE(Near(GridController::CalculateCentroid(*holder), {2.5f, 1, 0.25f}));
}

TEST_F(GridTest, DestroyLevelEmptiesBoardAndPatternAtOnceAndABuildRightAfterIsClean) {
  Build(Level(Filled(3, 3), Filled(3, 3, "Choco02")));
  Vec3 restBefore = GridPosition();
  Grid().DestroyLevel();
  // Checked without a frame in between, so the removal may not be left to the end of the frame;
  // the next build would otherwise share the board with the old pieces.
  EXPECT_EQ(Grid().GetTransform().ChildCount(), 0);
  EXPECT_EQ(Grid().patternParent->GetTransform().ChildCount(), 0);
  EXPECT_TRUE(Grid().patternParentVisuals) << "the decoration stays";
  Grid().GenerateGrid(Level(Filled(3, 3), Filled(3, 3, "Choco02")));
  RunFor(EntranceTime() + 0.05);
  // Nine, so nothing of the old level was counted in with the new one.
  EXPECT_EQ(Grid().GetTransform().ChildCount(), 9);
  EXPECT_TRUE(Near(GridPosition(), restBefore));
  EXPECT_TRUE(Near(GridPosition(), {-1, -2, -0.25f}));
}

// Both material slots are compared in order, so a theme applied to one slot or with its pair
// swapped fails.
TEST_F(GridTest, WallPiecesWearTheCurrentTheme) {
  Build(Level(Filled(3, 3)));
  const MaterialsPairSO* theme = AssetsConfiguration::Instance()->GetRepeatingTheme();
  ASSERT_TRUE(theme);
  for (auto& column : Grid().Places)
    for (auto& place : column) {
      auto* renderer = place->Owner().GetComponent<MeshRenderer>();
      ASSERT_TRUE(renderer);
      ASSERT_EQ(renderer->Materials().size(), 2u);
      EXPECT_EQ(renderer->Materials()[0], theme->Material1);
      EXPECT_EQ(renderer->Materials()[1], theme->Material2);
    }
}

TEST_F(GridTest, PlacesDumpTheirIndexBrickAndLight) {
  // Yellow is authored in the bottom row and lands on [0, 0]. One place has a brick and no light,
  // the other a light and no brick, so neither field can pass by copying the other.
  Build(Level(Filled(2, 2), {{"", ""}, {"Yellow", ""}}));
  GridPlace& withBrick = *Grid().Places[0][0];
  GridPlace& empty = *Grid().Places[1][1];
  empty.HighLightOn(true);
  nlohmann::json a = DumpObject(withBrick.Owner());
  nlohmann::json b = DumpObject(empty.Owner());
  EXPECT_EQ(a["index"], nlohmann::json::array({0, 0}));
  EXPECT_EQ(a["brick"], "Yellow");
  EXPECT_EQ(a["highlight"], false);
  EXPECT_EQ(b["index"], nlohmann::json::array({1, 1}));
  EXPECT_TRUE(b["brick"].is_null());
  EXPECT_EQ(b["highlight"], true);
  nlohmann::json brick = DumpObject(withBrick.Brick()->Owner());
  EXPECT_EQ(brick["model"], "Yellow");
}

}  // namespace
}  // namespace vt::test
