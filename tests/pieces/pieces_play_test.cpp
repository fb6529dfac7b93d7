// Playing pieces through the real input path: lift, drag, snap, place or send home, turn, scoring, the
// input lock, the tray's turn badges and the debug key; mouse and touch alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "flow/EditorConfiguration.h"
#include "interface/TurnBadges.h"
#include "pieces/InputActions.h"
#include "pieces_world.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace vt::piecestest {
namespace {

// Rows are written top row first; a letter is a brick's colour and a dot an empty place.
const std::vector<std::string> kAllRed = {"RRR", "RRR", "RRR"};
const std::vector<std::string> kEmpty = {"...", "...", "..."};

// Reads the grid through its global instance, so a PiecesWorld must be alive although the
// parameter itself is not used. A missing place or a place without a highlight counts as unlit.
int LitPlaces([[maybe_unused]] PiecesWorld& w) {
  int lit = 0;
  for (auto& column : GridController::Instance()->Places)
    for (auto& place : column)
      if (place && place->highlight && place->highlight->ActiveSelf()) ++lit;
  return lit;
}

bool Lit(PiecesWorld& w, int i, int j) {
  GridPlace& p = w.Place(i, j);
  return p.highlight && p.highlight->ActiveSelf();
}

// Returns the shares in the order they were broadcast, one for each event, so a test can compare
// the whole history at once. A game without a placed piece gives an empty list.
std::vector<float> ProgressEvents(PiecesWorld& w) {
  std::vector<float> out;
  for (auto& r : w.trace.OfKind("event"))
    if (r["name"] == "ProgressChange") out.push_back(r["args"][0].get<float>());
  return out;
}

class Placement : public ::testing::TestWithParam<Pointer> {};

TEST_P(Placement, ADropFullyOverTheBoardPlacesEveryBrickCountsAMoveAndRespawnsTheShape) {
  PiecesWorld w(GetParam());
  // Three rows of one letter make an upright bar one column wide; false makes the shape a fixed
  // one that cannot be turned.
  BrickSO& bar = w.Shape({"R", "R", "R"}, false);
  w.Play(kAllRed, kEmpty, {&bar});
  BricksParent* piece = w.Piece(0);
  ASSERT_NE(piece, nullptr);
  const Vec3 home = piece->StartPosition;
  // Copies the references now, because the piece and its own list go away after the drop while the
  // bricks live on in the board.
  std::vector<Ref<Brick>> bricks = piece->Bricks;

  w.LongPressOn(w.PiecePosition(0));
  ASSERT_EQ(w.Controller().SelectedObject(), piece);
  EXPECT_EQ(w.haptics.Pulses(), std::vector<HapticPulse>{HapticPulse::Light});
  // The bar's centre goes over the middle place of column 0, so its three bricks stand over rows
  // 2, 1 and 0.
  w.DragHeldTo(*piece, w.PlaceCentre(0, 1));
  EXPECT_NEAR(piece->Owner().GetTransform().Position().z, -1.5f, 1e-6);
  EXPECT_EQ(LitPlaces(w), 3);  // exactly the column under the bar
  EXPECT_TRUE(Lit(w, 0, 0) && Lit(w, 0, 1) && Lit(w, 0, 2));
  w.Release();

  EXPECT_EQ(w.Controller().SelectedObject(), nullptr);
  EXPECT_EQ(w.Moves(), 1);
  EXPECT_EQ(LitPlaces(w), 0);
  // The top brick of the bar is Bricks[0] and takes the top place.
  for (int k = 0; k < 3; ++k) {
    ASSERT_TRUE(bricks[k]);
    // Board rows count from the bottom, bricks from the top: brick 0 lands in row 2, brick 1 in
    // row 1 and brick 2 in row 0.
    EXPECT_EQ(w.Place(0, 2 - k).Brick(), bricks[k].get());
    EXPECT_FALSE(bricks[k]->CanGetBrick());
  }
  // Three red bricks match 3 of the 9 places. Comparing the whole list also shows that one drop
  // broadcasts one event, not one for each brick.
  EXPECT_EQ(ProgressEvents(w), std::vector<float>{3.0f / 9.0f});
  auto places = w.trace.OfKind("place");
  ASSERT_EQ(places.size(), 1u);
  EXPECT_EQ(places[0]["slot"], 0);
  EXPECT_EQ(places[0]["moves"], 1);
  EXPECT_FLOAT_EQ(places[0]["progress"].get<float>(), 3.0f / 9.0f);
  // The first pulse is from the lift, the second from the successful drop.
  EXPECT_EQ(w.haptics.Pulses(), (std::vector<HapticPulse>{HapticPulse::Light, HapticPulse::Light}));

  // The slot holds a fresh, unturned copy growing to 0.6; the placed piece is gone, its bricks stay.
  w.Seconds(0.5f);
  BricksParent* fresh = w.Piece(0);
  ASSERT_NE(fresh, nullptr);
  // Only the address is compared. The old piece is gone by now, so the pointer must not be
  // followed.
  EXPECT_NE(fresh, piece);
  EXPECT_EQ(fresh->SO, &bar);
  EXPECT_EQ(fresh->NumberOnSpawnBoard, 0);
  EXPECT_EQ(fresh->RotationEuler, Vec3());
  EXPECT_TRUE(ApproximatelyEqual(fresh->StartPosition, home));
  EXPECT_NEAR(fresh->Owner().GetTransform().LocalScale().x, 0.6f, 1e-5);
  EXPECT_EQ(fresh->Bricks.size(), 3u);
  for (auto& b : bricks) EXPECT_TRUE(b);
  EXPECT_TRUE(w.trace.OfKind("win").empty());
}

TEST_P(Placement, ADropWithOneBrickOffTheBoardSendsThePieceHome) {
  PiecesWorld w(GetParam());
  BrickSO& bar = w.Shape({"R", "R", "R"}, false);
  w.Play(kAllRed, kEmpty, {&bar});
  BricksParent* piece = w.Piece(0);
  const Vec3 home = piece->StartPosition;

  w.LongPressOn(w.PiecePosition(0));
  w.DragHeldTo(*piece, w.PlaceCentre(0, 2));  // the top brick stands one place above the board
  EXPECT_EQ(LitPlaces(w), 2);                 // the two bricks that are over the board
  w.Release();

  EXPECT_EQ(w.Moves(), 0);
  EXPECT_EQ(LitPlaces(w), 0);
  // A refused drop leaves the board as it was, so it broadcasts no progress at all, not even an
  // unchanged share.
  EXPECT_TRUE(ProgressEvents(w).empty());
  for (auto& column : GridController::Instance()->Places)
    for (auto& place : column) EXPECT_EQ(place->Brick(), nullptr);
  // The lift has already made a Light pulse, so only the last pulse tells about the drop.
  EXPECT_EQ(w.haptics.Pulses().back(), HapticPulse::Warning);
  auto failed = w.trace.OfKind("drop_failed");
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0]["slot"], 0);

  // Long enough for the flight home to end; position and scale are only settled after it.
  w.Seconds(1.05f);
  EXPECT_EQ(w.Piece(0), piece);
  EXPECT_TRUE(ApproximatelyEqual(piece->Owner().GetTransform().Position(), home));
  // A piece that came home rests at 0.5, not at the 0.6 that a fresh copy reaches in the test
  // above.
  EXPECT_FLOAT_EQ(piece->Owner().GetTransform().LocalScale().x, 0.5f);
  // The bricks must stay free after a refused drop, because a piece with a brick marked as placed
  // can no longer be lifted.
  for (auto& b : piece->Bricks) EXPECT_TRUE(b->CanGetBrick());
}

INSTANTIATE_TEST_SUITE_P(MouseAndTouch, Placement, ::testing::Values(Pointer::Mouse, Pointer::Touch),
                         [](const auto& test) { return test.param == Pointer::Mouse ? "Mouse" : "Touch"; });

TEST(Scoring, EightMatchingPlacesAndOneEmptyGiveEightNinthsAndNoWin) {
  PiecesWorld w;
  BrickSO& single = w.Shape({"G"}, false);
  w.Play(kAllRed, {"RR.", "RRR", "RRR"}, {&single});
  // The share is already right before any drop: the bricks laid out at the start count like placed
  // ones.
  EXPECT_FLOAT_EQ(w.Controller().WinPercent(), 8.0f / 9.0f);

  // A wrong colour on the empty place fills the board but matches nothing there.
  w.LongPressOn(w.PiecePosition(0));
  w.DragHeldTo(*w.Piece(0), w.PlaceCentre(2, 2));
  w.Release();
  // The event is sent for every placement, even when the share stays the same: still 8 of 9, since
  // a green brick now stands where red is wanted.
  EXPECT_EQ(ProgressEvents(w), std::vector<float>{8.0f / 9.0f});
  // Runs two more frames so that a win starting just after the drop would be in the trace as well.
  w.Step(2);
  EXPECT_TRUE(w.trace.OfKind("win").empty());
}

TEST(Scoring, AFullMatchBroadcastsOneAndThenStartsTheWin) {
  PiecesWorld w;
  BrickSO& single = w.Shape({"R"}, false);
  w.Play(kAllRed, {"RR.", "RRR", "RRR"}, {&single});
  w.LongPressOn(w.PiecePosition(0));
  w.DragHeldTo(*w.Piece(0), w.PlaceCentre(2, 2));
  w.Release();

  const auto& records = w.trace.Records();
  // Gives the index of the first record that matches, or the number of records if none does. That
  // is why win is checked against the size before it is compared with the others.
  auto at = [&](auto pred) { return std::find_if(records.begin(), records.end(), pred) - records.begin(); };
  auto progress = at([](auto& r) { return r["kind"] == "event" && r["name"] == "ProgressChange"; });
  auto place = at([](auto& r) { return r["kind"] == "place"; });
  auto win = at([](auto& r) { return r["kind"] == "win"; });
  ASSERT_LT(win, static_cast<long>(records.size()));
  EXPECT_FLOAT_EQ(records[progress]["args"][0].get<float>(), 1.0f);
  // The progress bar must hear of the full share before the win begins, so the order of the
  // records matters here, not just their presence.
  EXPECT_LT(progress, win);
  EXPECT_LT(place, win);
  EXPECT_FLOAT_EQ(w.Controller().WinPercent(), 1.0f);
}

// The result is count - 1 - y: row 0 of 3 becomes 2 and row 1 of 2 becomes 0. The middle row of an
// odd count maps to itself, and applying it twice gives back the first row.
TEST(Scoring, ReverseTurnsBoardRowsIntoAuthoredRows) {
  struct Case {
    int y, count, want;
  };
  for (Case c : {Case{0, 3, 2}, Case{2, 3, 0}, Case{1, 3, 1}, Case{0, 1, 0}, Case{1, 2, 0}})
    EXPECT_EQ(BricksInputController::Reverse(c.y, c.count), c.want);
}

// Scoring against patterns that do not read the same upside down: board row j is the authored row
// counted from the bottom, so a board laid out as the authored rows read top first scores nothing there.
struct ScoringCase {
  const char* name;
  std::vector<std::string> pattern, placed;  // authored rows, top row first
  // One entry for each tray slot, in slot order, each written as rows from the top. Drop::slot is
  // an index into this list.
  std::vector<std::vector<std::string>> shapes;
  struct Drop {
    int slot, i, j;  // the piece in slot, its centre over place [i, j]
  };
  std::vector<Drop> drops;
  std::vector<float> progress;  // "ProgressChange" after each drop
  bool win;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print a failing case by name;
// without it the case would be shown as raw bytes.
void PrintTo(const ScoringCase& c, std::ostream* os) { *os << c.name; }

class ScoringTable : public ::testing::TestWithParam<ScoringCase> {};

TEST_P(ScoringTable, TheShareAndTheFullMatchReadTheBoardsRowsFromTheBottom) {
  const ScoringCase& c = GetParam();
  PiecesWorld w;
  std::vector<const BrickSO*> shapes;
  for (const auto& rows : c.shapes) shapes.push_back(&w.Shape(rows, false));
  // The order of shapes decides the slots, so shapes[0] is the piece that a drop with slot 0
  // takes.
  w.Play(c.pattern, c.placed, shapes);
  for (const ScoringCase::Drop& d : c.drops) {
    ASSERT_NE(w.Piece(d.slot), nullptr);
    w.LongPressOn(w.PiecePosition(d.slot));
    w.DragHeldTo(*w.Piece(d.slot), w.PlaceCentre(d.i, d.j));
    w.Release();
    w.Seconds(0.5f);  // the slot's fresh copy grows in
  }
  // Only pieces that land count as moves, so this shows that each drop of the case was accepted
  // before its scores are judged.
  EXPECT_EQ(w.Moves(), static_cast<int>(c.drops.size()));
  std::vector<float> progress = ProgressEvents(w);
  // Must stop the test on a mismatch, because the loop below indexes both lists by the same k.
  ASSERT_EQ(progress.size(), c.progress.size());
  for (size_t k = 0; k < progress.size(); ++k) EXPECT_FLOAT_EQ(progress[k], c.progress[k]) << "drop " << k;
  if (c.win) {
    EXPECT_FLOAT_EQ(w.Controller().WinPercent(), 1.0f);
  }
  // Works both ways: a case marked as a win must have one in the trace, and the others must have
  // none.
  EXPECT_EQ(!w.trace.OfKind("win").empty(), c.win);
}

// In the first case the red bar over [1, 2] fills board row 2, which is authored row 0, for 3/9;
// the blue bar over [1, 0] fills the bottom row for 6/9. In the upside-down case the last R
// completes a red row at the bottom, where blue is wanted, so only the green middle row counts:
// 3/9. The two boards that are not square catch a mix-up of width and height: for three columns
// and two rows, [2, 1] is the last place of authored row 0, which wants B.
const ScoringCase kScoringCases[] = {
    {"TopRowThenBottomRow",
     {"RRR", "GGG", "BBB"},
     {"...", "...", "..."},
     {{"RRR"}, {"BBB"}},
     {{0, 1, 2}, {1, 1, 0}},
     {3.0f / 9, 6.0f / 9},
     false},
    {"LastBrickOnTheTopRowCompletesThePattern",
     {"RRR", "GGG", "BBB"},
     {"RR.", "GGG", "BBB"},
     {{"R"}},
     {{0, 2, 2}},
     {1.0f},
     true},
    {"ThePatternUpsideDownMatchesOnlyItsMiddleRow",
     {"RRR", "GGG", "BBB"},
     {"BBB", "GGG", "RR."},
     {{"R"}},
     {{0, 2, 0}},
     {3.0f / 9},
     false},
    {"TwoColumnsThreeRows", {"RG", "BB", "GR"}, {"RG", "BB", ".R"}, {{"G"}}, {{0, 0, 0}}, {1.0f}, true},
    {"ThreeColumnsTwoRows", {"RGB", "BGR"}, {"RG.", "BGR"}, {{"B"}}, {{0, 2, 1}}, {1.0f}, true},
};

INSTANTIATE_TEST_SUITE_P(Patterns, ScoringTable, ::testing::ValuesIn(kScoringCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Turning, FourTapsBringARotaryPieceFullCircleAndKeepEachBrickUpright) {
  PiecesWorld w;
  BrickSO& ell = w.Shape({"R.", "RG"}, true);
  w.Play(kAllRed, kEmpty, {&ell});
  BricksParent* piece = w.Piece(0);
  const Vec3 centre = w.PiecePosition(0);
  // Taken before the first turn, as the reference each brick is compared with after every tap.
  std::vector<Vec3> brickEuler;
  for (auto& b : piece->Bricks) brickEuler.push_back(b->Owner().GetTransform().EulerAngles());

  // The fourth turn ends at 0, not 360: the stored rotation wraps after a full circle.
  const float want[] = {90, 180, 270, 0};
  for (float z : want) {
    w.TapOn(centre);
    // Lets the turn finish before its angles are read and before the next tap arrives.
    w.Seconds(0.3f);
    EXPECT_EQ(piece->RotationEuler, Vec3(0, 0, z));
    // Adding 360 before the remainder brings a negative angle into range, so -90 is read as 270,
    // and a full 360 as 0.
    EXPECT_NEAR(std::fmod(piece->Owner().GetTransform().EulerAngles().z + 360.0f, 360.0f), z, 0.01f);
    for (size_t k = 0; k < piece->Bricks.size(); ++k) {
      float got = piece->Bricks[k]->Owner().GetTransform().EulerAngles().z;
      // The piece turns but its bricks must keep their angle in the world. The small offset makes
      // a difference just under a full circle wrap round: 359.995 becomes 360.005 and then 0.005,
      // which is within the tolerance, while equal angles give 0.01.
      float diff = std::fmod(std::fabs(got - brickEuler[k].z) + 0.01f, 360.0f);
      EXPECT_NEAR(diff, 0.01f, 0.05f) << "brick " << k << " after the turn to " << z;
    }
  }
  auto turns = w.trace.OfKind("turn");
  ASSERT_EQ(turns.size(), 4u);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(turns[k]["slot"], 0);
    EXPECT_FLOAT_EQ(turns[k]["z"].get<float>(), want[k]);
  }
  EXPECT_TRUE(w.haptics.Pulses().empty());  // a tap makes no pulse
  EXPECT_EQ(w.Controller().SelectedObject(), nullptr);
}

TEST(Turning, AFixedPieceIgnoresTapsAndAShortPressNeverLifts) {
  PiecesWorld w;
  BrickSO& ell = w.Shape({"R.", "RR"}, false);
  w.Play(kAllRed, kEmpty, {&ell});
  BricksParent* piece = w.Piece(0);
  const Vec3 at = w.PiecePosition(0);
  w.TapOn(at);
  // Waits as long as a turn is given in the test above, so a turn that started in spite of the
  // rule would show in the angle.
  w.Seconds(0.3f);
  EXPECT_EQ(piece->RotationEuler, Vec3());
  EXPECT_NEAR(piece->Owner().GetTransform().EulerAngles().z, 0, 1e-3);
  EXPECT_TRUE(w.trace.OfKind("turn").empty());
  EXPECT_EQ(w.Controller().SelectedObject(), nullptr);
  EXPECT_TRUE(ApproximatelyEqual(w.PiecePosition(0), at));
}

TEST(Picking, APressOnEmptySpaceOrOnTheBoardLiftsNothing) {
  PiecesWorld w;
  BrickSO& single = w.Shape({"R"}, true);
  w.Play(kAllRed, {"R..", "...", "..."}, {&single});
  // Three kinds of miss: a spot with nothing on it, a place that already holds a brick (the R in
  // the top left corner), and an empty place on the board.
  for (Vec3 where : {Vec3(3.5f, 3, 0), Vec3(w.PlaceCentre(0, 2), 0), Vec3(w.PlaceCentre(1, 1), 0)}) {
    w.LongPressOn(where);
    EXPECT_EQ(w.Controller().SelectedObject(), nullptr);
    w.Release();
  }
  EXPECT_TRUE(w.haptics.Pulses().empty());
  EXPECT_EQ(w.Moves(), 0);
}

TEST(Picking, ATapOrASecondPressWhileAPieceIsHeldIsIgnored) {
  PiecesWorld w(Pointer::Mouse);
  BrickSO& first = w.Shape({"R"}, true);
  BrickSO& second = w.Shape({"G"}, true);
  w.Play(kAllRed, kEmpty, {&first, &second});
  BricksParent* held = w.Piece(0);
  BricksParent* other = w.Piece(1);
  w.LongPressOn(w.PiecePosition(0));
  ASSERT_EQ(w.Controller().SelectedObject(), held);
  w.PointAt(w.PiecePosition(1));
  // Gives the held piece time to follow the pointer to the second one, so that both are near it
  // when the notifications come.
  w.Step(10);

  // One pointer cannot press twice, and a touch while the mouse holds adds no new press to the combined
  // button; so the tap and the pick notifications are delivered as the action system would send them
  // for a second contact, with the pointer over the pieces.
  ActionsActions actions = w.Controller().Actions()->Actions();
  const double now = w.Rt().Time().RealTime();
  // A performed tap is what turns a piece and a cancelled tap is what picks one up. Sending both
  // covers each way in which the held piece could be disturbed.
  actions.TouchTap().performed.Invoke(
      InputCallbackContext(actions.TouchTap(), InputActionPhase::Performed, now, now - 0.05, 0, {}));
  actions.TouchTap().cancelled.Invoke(
      InputCallbackContext(actions.TouchTap(), InputActionPhase::Cancelled, now, now - 0.1, 1, {}));
  // Runs on for a while, so that a turn or a second lift begun by mistake would have changed the
  // angles, the scale or the pulses checked below.
  w.Step(15);
  EXPECT_EQ(w.Controller().SelectedObject(), held);
  EXPECT_EQ(held->RotationEuler, Vec3());
  EXPECT_EQ(other->RotationEuler, Vec3());
  EXPECT_TRUE(w.trace.OfKind("turn").empty());
  EXPECT_EQ(w.haptics.Pulses().size(), 1u);  // the one pick
  EXPECT_NEAR(held->Owner().GetTransform().LocalScale().x, 1.0f, 0.01f);
  w.Release();
}

TEST(Picking, APieceWithABrickAlreadyOnTheBoardIsRefused) {
  PiecesWorld w;
  BrickSO& bar = w.Shape({"RR"}, true);
  w.Play(kAllRed, kEmpty, {&bar});
  BricksParent* piece = w.Piece(0);
  // Marks one of the two bricks as placed while the piece still waits in the tray. One such brick
  // is enough to refuse the whole piece.
  piece->Bricks[1]->PlaceBrickOnBoard();
  const Vec3 at = w.PiecePosition(0);

  w.TapOn(at);  // no turn either
  EXPECT_EQ(piece->RotationEuler, Vec3());
  w.LongPressOn(at);
  EXPECT_EQ(w.Controller().SelectedObject(), piece);  // held, but neither lifted nor dragged
  // Moves the pointer to the board and leaves time to follow, so a piece that could be dragged
  // would have left its slot by the next check.
  w.PointAt(Vec3(w.PlaceCentre(1, 1), 0));
  w.Step(20);
  EXPECT_TRUE(ApproximatelyEqual(w.PiecePosition(0), at));
  EXPECT_FLOAT_EQ(piece->Owner().GetTransform().LocalScale().x, 0.5f);
  EXPECT_TRUE(w.haptics.Pulses().empty());
  w.Release();
  EXPECT_EQ(w.Controller().SelectedObject(), nullptr);
  EXPECT_EQ(w.Moves(), 0);
  // Letting go of a piece that was never lifted is not a failed drop: it records nothing and
  // counts no move.
  EXPECT_TRUE(w.trace.OfKind("drop_failed").empty());
}

TEST(Picking, APieceCaughtOnItsWayHomeStopsAndFollowsTheFinger) {
  PiecesWorld w;
  BrickSO& single = w.Shape({"R"}, false);
  w.Play(kAllRed, kEmpty, {&single});
  BricksParent* piece = w.Piece(0);
  w.LongPressOn(w.PiecePosition(0));
  // A spot beside the board, so the release sends the piece home and starts the flight that is to
  // be interrupted.
  w.DragHeldTo(*piece, {3.5f, 2});
  w.Release();
  w.Step(3);  // on its way back; the finger chases it until the press lifts it
  w.PointAt(w.PiecePosition(0));
  w.Down();
  // The piece keeps flying until the press has lasted longer than a tap, so the pointer is put
  // back over it before each frame. A pointer left in one place could lose the piece before the
  // lift.
  for (int frame = 0; frame < 8; ++frame) {
    w.PointAt(w.PiecePosition(0));
    w.Step(1);
  }
  ASSERT_EQ(w.Controller().SelectedObject(), piece);
  const Vec3 caught = w.PiecePosition(0);
  // Shows that the piece was caught in flight. Had it reached its slot first, the test would only
  // repeat an ordinary lift.
  EXPECT_GT(Distance(caught, piece->StartPosition), 1.0f);  // well short of home
  w.DragHeldTo(*piece, w.PlaceCentre(1, 1));
  Vec3 p = w.PiecePosition(0);
  // A flight home still running would pull the piece away from the pointer and shrink it, so the
  // position and the full scale together show that it was stopped.
  EXPECT_NEAR(p.x, w.PlaceCentre(1, 1).x, 0.05f);
  EXPECT_NEAR(p.y, w.PlaceCentre(1, 1).y, 0.05f);
  EXPECT_NEAR(piece->Owner().GetTransform().LocalScale().x, 1.0f, 1e-3);
  w.Release();
  EXPECT_EQ(w.Moves(), 1);
}

TEST(Lighting, MovingAcrossTheBoardLightsExactlyThePlacesUnderTheBricks) {
  PiecesWorld w;
  BrickSO& pair = w.Shape({"RR"}, false);
  w.Play(kAllRed, kEmpty, {&pair});
  BricksParent* piece = w.Piece(0);
  w.LongPressOn(w.PiecePosition(0));
  struct Stop {
    Vec2 centre;
    std::vector<std::pair<int, int>> lit;
  };
  // The pair's centre lies between its two bricks, so it is aimed at the midpoint of two
  // neighbouring places to put one brick over each.
  const Vec2 between = (w.PlaceCentre(0, 0) + w.PlaceCentre(1, 0)) * 0.5f;
  const Vec2 right = (w.PlaceCentre(1, 2) + w.PlaceCentre(2, 2)) * 0.5f;
  // One place further right: the left brick stands over [2, 2] and the right one is off the board.
  const Vec2 offRight = right + Vec2(1, 0);
  for (const Stop& stop : {Stop{between, {{0, 0}, {1, 0}}}, Stop{right, {{1, 2}, {2, 2}}},
                           Stop{offRight, {{2, 2}}}, Stop{{0, 6}, {}}}) {
    w.DragHeldTo(*piece, stop.centre);
    EXPECT_EQ(LitPlaces(w), static_cast<int>(stop.lit.size()));
    for (auto [i, j] : stop.lit) EXPECT_TRUE(Lit(w, i, j)) << i << "," << j;
    // Lighting works brick by brick, but snapping is all or nothing. At the offRight stop one
    // place is lit, yet CanSnap says no and returns an empty list, not the one place it could have
    // used.
    auto [snap, places] = w.Controller().CanSnap(*piece);
    EXPECT_EQ(snap, stop.lit.size() == 2);
    EXPECT_EQ(places.size(), snap ? 2u : 0u);
  }
  w.Release();
}

TEST(InputLock, LockedInputLiftsNothingAndUnlockingRestoresIt) {
  PiecesWorld w;
  BrickSO& single = w.Shape({"R"}, true);
  w.Play(kAllRed, kEmpty, {&single});
  // Locked before the press, unlike the last step of this test, where the lock comes while a piece
  // is held.
  EventBus::Global().Broadcast(Message::LockInput, true);
  const Vec3 at = w.PiecePosition(0);
  w.LongPressOn(at);
  EXPECT_EQ(w.Controller().SelectedObject(), nullptr);
  w.Release();
  w.TapOn(at);
  EXPECT_EQ(w.Piece(0)->RotationEuler, Vec3());

  EventBus::Global().Broadcast(Message::LockInput, false);
  w.LongPressOn(at);
  EXPECT_EQ(w.Controller().SelectedObject(), w.Piece(0));
  // Locking while a piece is held ends the press: the piece is released and flies home.
  EventBus::Global().Broadcast(Message::LockInput, true);
  EXPECT_EQ(w.Controller().SelectedObject(), nullptr);
  // Exactly one: the release under the first lock had no piece to drop and so recorded nothing.
  EXPECT_EQ(w.trace.OfKind("drop_failed").size(), 1u);
}

TEST(InputLock, DisablingTheControllerDropsItsActionsAndEnablingMakesNewOnes) {
  PiecesWorld w;
  BrickSO& single = w.Shape({"R"}, true);
  w.Play(kAllRed, kEmpty, {&single});
  InputActions* before = w.Controller().Actions();
  ASSERT_NE(before, nullptr);
  w.Controller().SetEnabled(false);
  EXPECT_EQ(w.Controller().Actions(), nullptr);
  // The listener must go along with the actions. If it stayed, enabling again would add a second
  // one and each lock message would be handled twice; the count of 1 further down checks the same.
  EXPECT_EQ(EventBus::Global().ListenerCount(Message::LockInput), 0);
  w.Controller().SetEnabled(true);
  ASSERT_NE(w.Controller().Actions(), nullptr);
  EXPECT_FALSE(w.Controller().Actions()->Asset()->Enabled());  // off until the next unlock
  EXPECT_EQ(EventBus::Global().ListenerCount(Message::LockInput), 1);
  EventBus::Global().Broadcast(Message::LockInput, false);
  w.LongPressOn(w.PiecePosition(0));
  EXPECT_NE(w.Controller().SelectedObject(), nullptr);
  w.Release();
}

// A rotary piece waiting in the tray shows its badge, a fixed one none; held, the piece hides its badge,
// also under a piece input made anew after the first one went.
TEST(TurnBadges, ShowOverWaitingRotaryPiecesAndHideWhileOneIsHeld) {
  PiecesWorld w;
  BrickSO& rotary = w.Shape({"R"}, true);
  BrickSO& fixed = w.Shape({"G"}, false);
  Scene& scene = w.Rt().GetScene();
  GameObject* hud = scene.CreateObject("HUD");
  hud->AddComponent<Canvas>();
  GameObject* area = scene.CreateObject("TurnBadges", &hud->GetTransform());
  auto* rect = area->AddComponent<RectTransform>();
  rect->SetAnchorMin({0, 0});
  // Anchors from 0 to 1 on both axes stretch the area over its whole parent.
  rect->SetAnchorMax({1, 1});
  auto* badges = area->AddComponent<TurnBadges>();
  // The order of the badges is the order of the slots: Badge0 belongs to the piece in slot 0.
  for (const char* name : {"Badge0", "Badge1"})
    badges->badges.emplace_back(
        scene.CreateObject(name, &area->GetTransform())->AddComponent<RectTransform>());
  // The badges are in the scene before the game starts, so they are there when the pieces appear.
  w.Play(kAllRed, kEmpty, {&rotary, &fixed});
  auto shown = [&] {
    return std::array{badges->badges[0]->Owner().ActiveSelf(), badges->badges[1]->Owner().ActiveSelf()};
  };
  using Shown = std::array<bool, 2>;
  EXPECT_EQ(shown(), (Shown{true, false}));

  // The second pass runs with the controller created at the end of the first. Badges that kept
  // hold of the old controller would miss the lift in that pass.
  for (const char* input : {"the first", "one made anew"}) {
    // Looked up again in each pass, because the controller of the pass before has been destroyed.
    BricksInputController* controller = scene.FindObjectOfType<BricksInputController>();
    ASSERT_NE(controller, nullptr) << input;
    w.LongPressOn(w.PiecePosition(0));
    ASSERT_EQ(controller->SelectedObject(), w.Piece(0)) << input;
    EXPECT_EQ(shown(), (Shown{false, false})) << input;
    w.Release();  // over the tray: the piece goes home
    w.Seconds(1);
    EXPECT_EQ(shown(), (Shown{true, false})) << input;

    scene.Destroy(&controller->Owner());
    // Runs a frame between destroying the old controller and creating the new one, so the two do
    // not overlap and the next lookup finds the new one.
    w.Step();
    scene.CreateObject("BricksInputController")->AddComponent<BricksInputController>();
    // A new controller starts with its actions off, so without this message the next press would
    // lift nothing.
    EventBus::Global().Broadcast(Message::LockInput, false);
    w.Step();
  }
}

TEST(DebugKey, WinsTheLevelOnlyInDebugMode) {
  PiecesWorld w;
  BrickSO& single = w.Shape({"R"}, true);
  w.Play(kAllRed, kEmpty, {&single});
  GameManager* manager = GameManager::Instance();
  // A copy of the number, taken before any key press, so it stays put while the manager's own
  // level moves on.
  const int level = manager->Progress.Level;
  // Press and release each get a frame of their own, so the engine sees both changes of the key.
  auto press = [&] {
    w.Rt().Input().SetKey("r", true);
    w.Step(1);
    w.Rt().Input().SetKey("r", false);
    w.Step(1);
  };
  // Counts the log lines as well as the level, which shows that one key press wins once and that
  // its release does not win again.
  auto debugWins = [&] {
    int n = 0;
    for (auto& r : w.trace.OfKind("log"))
      if (r["text"] == "DEBUG WIN") ++n;
    return n;
  };
  EditorConfiguration::Instance()->DebugMode = false;
  press();
  EXPECT_EQ(manager->Progress.Level, level);
  EXPECT_EQ(debugWins(), 0);

  EditorConfiguration::Instance()->DebugMode = true;
  press();
  EXPECT_EQ(manager->Progress.Level, level + 1);
  EXPECT_EQ(debugWins(), 1);
  // The configuration is reached through a shared instance, so the flag is put back for whatever
  // runs next in the same process.
  EditorConfiguration::Instance()->DebugMode = false;
}

}  // namespace
}  // namespace vt::piecestest
