// The spawner: slot groups and lock markers, the geometry and order of a piece's bricks, its collider,
// respawning, the tray's entrance with the pieces riding along, the slot lookup and the teardown.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "pieces/OneTray.h"
#include "pieces/Tray.h"
#include "pieces_world.h"
#include "platform/physics/BoxCollider.h"

namespace vt::piecestest {
namespace {

// Checks what the spawner builds from a level, each test inside its own PiecesWorld so that no
// pieces or tray state carry over between tests. Shapes are created through the world, which owns
// them, while the level holds plain pointers to them. Most tests then call Play, which builds the
// board, then the pieces, and steps frames until the tray has slid in, so positions and scales are
// read at rest. Where the state before the first frame matters, the spawner is called directly
// instead.
const std::vector<std::string> kAllRed = {"RRR", "RRR", "RRR"};
const std::vector<std::string> kEmpty = {"...", "...", "..."};

// Looked up through the spawner on each call, so it may only be used while a PiecesWorld is alive.
Tray& TheTray() { return *BricksSpawner::Instance()->tray; }

TEST(Spawner, ShowsTheGroupForTheShapeCountAndLocksFixedShapes) {
  PiecesWorld w;
  BrickSO& fixed = w.Shape({"R"}, false);
  BrickSO& rotary = w.Shape({"G"}, true);
  struct Case {
    std::vector<const BrickSO*> shapes;
    int group;
  };
  // The counts go 2, 1, 3, so the shown group changes in both directions and one left active by
  // the preceding case fails the check.
  const Case cases[] = {{{&rotary, &fixed}, 2}, {{&fixed}, 1}, {{&fixed, &rotary, &fixed}, 3}};
  for (const Case& c : cases) {
    // Clears the pieces and board of the previous case; on the first pass no level has been built
    // yet.
    BricksSpawner::Instance()->DestroyLevel();
    GridController::Instance()->DestroyLevel();
    w.Play(kAllRed, kEmpty, c.shapes);
    Tray& tray = TheTray();
    OneTray* groups[] = {tray.One.get(), tray.Two.get(), tray.Three.get()};
    // g counts from 0 and group from 1: for the two-shape case only g = 1 may be active.
    for (int g = 0; g < 3; ++g)
      EXPECT_EQ(groups[g]->Owner().ActiveSelf(), g + 1 == c.group) << "group " << g + 1;
    OneTray& shown = *groups[c.group - 1];
    // A lock marks a shape that cannot turn: in the first case slot 0 is rotary and has its lock
    // hidden, slot 1 shows it.
    for (size_t i = 0; i < c.shapes.size(); ++i)
      EXPECT_EQ(shown.Locks[i]->ActiveSelf(), !c.shapes[i]->Rotary) << "slot " << i;
    EXPECT_EQ(BricksSpawner::Instance()->positions.size(), c.shapes.size());
    for (size_t i = 0; i < c.shapes.size(); ++i) {
      ASSERT_NE(w.Piece(static_cast<int>(i)), nullptr);
      EXPECT_EQ(w.Piece(static_cast<int>(i))->SO, c.shapes[i]);
      EXPECT_TRUE(ApproximatelyEqual(w.Piece(static_cast<int>(i))->StartPosition,
                                     BricksSpawner::Instance()->positions[i]));
    }
  }
}

TEST(Spawner, SlotPositionsComeFromTheConfigurationAndFitTheScreen) {
  PiecesWorld w;
  const GameplayConfiguration& c = *GameplayConfiguration::Instance();
  for (Vec3 p : {c.OneChocolate, c.TwoChocolate1, c.TwoChocolate2, c.ThreeChocolate1, c.ThreeChocolate2,
                 c.ThreeChocolate3}) {
    // A 3 x 3 piece at its respawn scale stays on the portrait screen, below the box.
    for (Vec3 corner : {Vec3(-0.9f, -0.9f, 0), Vec3(0.9f, 0.9f, 0)}) {
      Vec3 s = w.Cam().WorldToScreenPoint(p + corner);
      // The camera is not rotated, so two opposite corners are enough to bound the upright square.
      EXPECT_GT(s.x, 0);
      EXPECT_LT(s.x, 540);
      EXPECT_GT(s.y, 0);
    }
    // With the half height of 0.9 this needs p.y below -3.5.
    EXPECT_LT(p.y + 0.9f, -2.6f);  // below the bottom wall of a 3 x 3 box
  }
}

TEST(Spawner, BuildsBricksColumnByColumnCentredOnThePiece) {
  PiecesWorld w;
  BrickSO& centre = w.Shape({"...", ".R.", "..."}, false);
  BrickSO& column = w.Shape({"R..", "G..", "B.."}, false);
  BrickSO& ell = w.Shape({"R.", "GB"}, true);
  w.Play(kAllRed, kEmpty, {&centre, &column, &ell});

  auto local = [](BricksParent& p, int k) {
    // Going through the inverse transform takes out the piece's position and its 0.5 scale, so
    // offsets come out in whole bricks.
    return p.Owner().GetTransform().InverseTransformPoint(p.Bricks[k]->Owner().GetTransform().Position());
  };
  BricksParent& a = *w.Piece(0);
  ASSERT_EQ(a.Bricks.size(), 1u);
  // Cell (1, 1) lies at (1, -1) because rows count downwards. Subtracting the centroid, z 0.1
  // included, leaves the brick at (0, 0, -0.1).
  EXPECT_EQ(a.Centroid, Vec3(1, -1, 0.1f));
  EXPECT_TRUE(ApproximatelyEqual(local(a, 0), Vec3(0, 0, -0.1f)));

  BricksParent& b = *w.Piece(1);
  ASSERT_EQ(b.Bricks.size(), 3u);
  const BrickModel order[] = {BrickModel::Red, BrickModel::Green, BrickModel::Blue};
  // The filled cells sit at y 0, -1 and -2 around a centre of -1, giving 1, 0, -1. x is 0 although
  // the grid is three wide: empty columns do not shift the centre.
  const Vec3 at[] = {{0, 1, -0.1f}, {0, 0, -0.1f}, {0, -1, -0.1f}};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(b.Bricks[k]->BrickModel, order[k]);
    EXPECT_TRUE(ApproximatelyEqual(local(b, k), at[k])) << k;
    EXPECT_EQ(b.Bricks[k]->Parent, &b);
    EXPECT_EQ(b.Bricks[k]->Owner().GetTransform().Parent(), &b.Owner().GetTransform());
  }

  BricksParent& c = *w.Piece(2);
  ASSERT_EQ(c.Bricks.size(), 3u);  // (0,0) R, (0,1) G, (1,1) B
  EXPECT_EQ(c.Bricks[0]->BrickModel, BrickModel::Red);
  EXPECT_EQ(c.Bricks[1]->BrickModel, BrickModel::Green);
  EXPECT_EQ(c.Bricks[2]->BrickModel, BrickModel::Blue);
  EXPECT_TRUE(c.Rotary);
  for (BricksParent* p : {&a, &b, &c}) {
    EXPECT_EQ(p->Owner().Tag(), "BrickParent");
    EXPECT_EQ(p->RotationEuler, Vec3());
    EXPECT_FLOAT_EQ(p->Owner().GetTransform().LocalScale().x, 0.5f);
  }
}

TEST(Spawner, TheCollidersCoverTheirBricks) {
  PiecesWorld w;
  BrickSO& wide = w.Shape({"RRR", "R.."}, false);
  w.Play(kAllRed, kEmpty, {&wide});
  BricksParent& p = *w.Piece(0);
  auto* box = p.Owner().GetComponent<BoxCollider>();
  ASSERT_NE(box, nullptr);
  for (auto& b : p.Bricks) {
    Vec3 l = p.Owner().GetTransform().InverseTransformPoint(b->Owner().GetTransform().Position());
    for (int k = 0; k < 3; ++k) {
      // A brick reaches 0.5 to each side of its centre, so one at local x = 1 needs the box to
      // extend to at least 1.5. The same holds for y and z.
      EXPECT_LE(box->center[k] - box->size[k] / 2, l[k] - 0.5f);
      EXPECT_GE(box->center[k] + box->size[k] / 2, l[k] + 0.5f);
    }
  }
  // No larger than the template's box (a press anywhere in the tray slot) or the bricks with a margin.
  std::ifstream in(std::string(VANTREL_DATA_DIR) + "/templates/pieces/CubesParent.json");
  const nlohmann::json piece = nlohmann::json::parse(in);
  Vec3 least;
  for (const auto& c : piece.at("components"))
    if (c.value("type", "") == "BoxCollider")
      least = {c["size"][0].get<float>(), c["size"][1].get<float>(), c["size"][2].get<float>()};
  // The shape is 3 by 2 bricks, so 3.5 and 2.5 allow half a brick of margin in total; a larger
  // template box raises the limit.
  EXPECT_LE(box->size.x, std::max(least.x, 3.5f));
  EXPECT_LE(box->size.y, std::max(least.y, 2.5f));
  EXPECT_GE(box->size.x, least.x);
  EXPECT_GE(box->size.y, least.y);
}

TEST(Spawner, PiecesRideAlongWithTheTrayEntrance) {
  PiecesWorld w;
  BrickSO& single = w.Shape({"R"}, false);
  w.level.WinningPattern = Grid(w.resources, kAllRed);
  w.level.PlacedBricks = Grid(w.resources, kEmpty);
  w.level.Shapes = {&single};
  // No frame is stepped after this call, so the checks below see the tray still at the start of
  // its entrance.
  BricksSpawner::Instance()->LevelMaker(w.level);
  const Vec3 slot = GameplayConfiguration::Instance()->OneChocolate;
  // The start position is already the final slot while the piece itself is still 8 units lower.
  EXPECT_TRUE(ApproximatelyEqual(w.Piece(0)->StartPosition, slot));
  EXPECT_NEAR(w.PiecePosition(0).y, slot.y - 8, 1e-4);  // lowered with the tray
  w.Seconds(GameplayConfiguration::Instance()->BoxEntersAndLeavingTime + 0.1f);
  EXPECT_TRUE(ApproximatelyEqual(w.PiecePosition(0), slot));
  // The tray rests at the origin, which is why slot positions can be compared directly with world
  // positions.
  EXPECT_TRUE(ApproximatelyEqual(TheTray().Owner().GetTransform().Position(), Vec3()));
}

TEST(Spawner, DestroyLevelRemovesEveryPieceAtOnceAndLeavesTheTray) {
  PiecesWorld w;
  BrickSO& single = w.Shape({"R"}, false);
  // One shape may fill several slots; each slot still gets a piece of its own.
  w.Play(kAllRed, kEmpty, {&single, &single});
  // These references test false once their target is destroyed, which plain pointers could not
  // show.
  Ref<BricksParent> a(w.Piece(0)), b(w.Piece(1));
  BricksSpawner::Instance()->DestroyLevel();
  // Checked without stepping a frame, so removal must not wait for the end of one.
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_EQ(w.Piece(0), nullptr);
  EXPECT_TRUE(BricksSpawner::Instance()->tray);
  BricksSpawner::Instance()->DestroyLevel();  // nothing left: nothing happens
  EXPECT_EQ(BricksSpawner::Instance()->GetTransform().ChildCount(), 0);
}

TEST(Spawner, ALevelWithoutShapesBuildsNothingAndKeepsTheGroups) {
  PiecesWorld w;
  BrickSO& single = w.Shape({"R"}, false);
  w.Play(kAllRed, kEmpty, {&single, &single});
  BricksSpawner::Instance()->DestroyLevel();
  LevelSO none;
  BricksSpawner::Instance()->LevelMaker(none);
  EXPECT_EQ(BricksSpawner::Instance()->GetTransform().ChildCount(), 0);
  // Group two is still showing from the two-shape level above; an empty level must not switch it.
  EXPECT_TRUE(TheTray().Two->Owner().ActiveSelf());
  EXPECT_TRUE(BricksSpawner::Instance()->positions.empty());
}

TEST(PieceRecord, ADestroyedBrickLeavesTheListInOrder) {
  PiecesWorld w;
  BrickSO& bar = w.Shape({"RGB"}, false);
  w.Play(kAllRed, kEmpty, {&bar});
  BricksParent& p = *w.Piece(0);
  // Held before the destruction because indices move: the last brick goes from index 2 to 1.
  Ref<Brick> first = p.Bricks[0], last = p.Bricks[2];
  w.Rt().GetScene().DestroyImmediate(&p.Bricks[1]->Owner());
  ASSERT_EQ(p.Bricks.size(), 2u);
  EXPECT_EQ(p.Bricks[0], first);
  EXPECT_EQ(p.Bricks[1], last);
}

TEST(PieceRecord, TheSceneDumpShowsSlotTurnAndScale) {
  PiecesWorld w;
  BrickSO& single = w.Shape({"R"}, true);
  w.Play(kAllRed, kEmpty, {&single, &single});
  BricksParent& p = *w.Piece(1);
  // Sets only the recorded turn, which is where the dump's "turn" comes from; slots in the dump
  // count from 0.
  p.RotationEuler = {0, 0, 180};
  nlohmann::json out;
  p.DumpFields(out);
  EXPECT_EQ(out["slot"], 1);
  EXPECT_EQ(out["turn"], 180);
  EXPECT_EQ(out["scale"], nlohmann::json({0.5, 0.5, 0.5}));
}

}  // namespace
}  // namespace vt::piecestest
