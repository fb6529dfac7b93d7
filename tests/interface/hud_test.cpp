// The gameplay HUD (label, bar, stars) and the win panel (star display, level-finished report).
#include <gtest/gtest.h>

#include "hud_world.h"
#include "interface/MovesCounter.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace vt {
namespace {

using uitest::HudWorld;

// Checks the gameplay HUD and the win panel by changing the move count, sending the game's
// messages and reading the objects, trace and analytics. HudWorld takes the three-star limit first
// and the two-star limit second. Its Place adds a move before it broadcasts the share, so the
// stars are judged on the new count. Stars, star sounds and the level label are read right after a
// message, while the bar, the move counter and the ghost need frames to pass.
TEST(Hud, StarsGoOutOncePastEachLimitAndComeBackOnReset) {
  HudWorld w(5, 8);
  // With limits 5 and 8 the limit itself still counts: moves 1 to 5 keep three stars, 6 to 8 keep
  // two, and 9 onwards keep one.
  const char* expected[] = {"123", "123", "123", "123", "123", "12", "12", "12", "1", "1", "1"};
  for (int move = 1; move <= 11; ++move) {
    w.Place(0.1f * move);
    EXPECT_EQ(w.StarsLit(), expected[move - 1]) << "after move " << move;
  }
  // One broadcast relights the stars and clears the counter, with no frame in between.
  EventBus::Global().Broadcast(Message::ResetGui);
  EXPECT_EQ(w.StarsLit(), "123");
  EXPECT_EQ(w.Game().MovesCount, 0);
}

// The "sound" records' names, in order.
std::vector<std::string> Sounds(const Trace::Capture& trace) {
  std::vector<std::string> names;
  for (const auto& r : trace.OfKind("sound")) names.push_back(r["name"].get<std::string>());
  return names;
}

TEST(Hud, EachStarGoingOutIsHeardOnceAndNothingWhenSoundIsOff) {
  for (bool sfxOn : {true, false}) {
    HudWorld w(5, 8);
    // Set before the first Place, which is what creates the HUD.
    w.Game().Progress.sfxOn = sfxOn;
    std::vector<int> heardAt;
    for (int move = 1; move <= 11; ++move) {
      // Comparing the count around each placement ties a sound to its move. No frame is stepped,
      // so the sound has to come from the broadcast itself.
      size_t before = Sounds(w.trace).size();
      w.Place(0.1f * move);
      if (Sounds(w.trace).size() > before) heardAt.push_back(move);
    }
    EXPECT_EQ(heardAt, sfxOn ? (std::vector<int>{6, 9}) : std::vector<int>{});
    if (sfxOn) {
      // heardAt only notes that a move made some sound. The full list also proves that moves 6 and
      // 9 made just one each.
      EXPECT_EQ(Sounds(w.trace), (std::vector<std::string>{"star_out", "star_out"}));
    }
  }
}

TEST(WinPanel, ChimesOnceForEachStarItShowsEachChimeHigher) {
  for (auto [moves, stars] : {std::pair{5, 3}, std::pair{6, 2}, std::pair{9, 1}}) {
    HudWorld w(5, 8);
    w.Game().MovesCount = moves;
    GUIManager::Instance()->GetGUIScreen(GUIScreenType::GameoverWin, true, true);
    w.Seconds(1);
    auto chimes = w.trace.OfKind("sound");
    ASSERT_EQ(chimes.size(), static_cast<size_t>(stars)) << moves << " moves";
    // Starting both at 0 means even the first chime must come after time 0.
    float pitch = 0, time = 0;
    for (const auto& c : chimes) {
      EXPECT_EQ(c["name"], "win_star");
      // A record without a pitch counts as normal pitch, 1.
      float p = c.contains("pitch") ? c["pitch"].get<float>() : 1;
      EXPECT_GT(p, pitch);
      EXPECT_GT(c["t"].get<float>(), time) << "one after another, not all at once";
      pitch = p;
      time = c["t"].get<float>();
    }
  }
}

TEST(Hud, LimitsAuthoredTheWrongWayRoundPutOutOnlyTheMiddleStar) {
  HudWorld w(5, 2);
  // Three moves are past the two-star limit of 2 but within the three-star limit of 5, so star 2
  // goes out and star 3 stays lit.
  for (int move = 0; move < 3; ++move) w.Place(0.1f);
  EXPECT_EQ(w.StarsLit(), "13");
}

TEST(Hud, TheMoveCounterShowsTheMovesAgainstTheBestRatingStillInReach) {
  struct Case {
    int moves, three, two;
    const char* label;
  };
  // The label counts against the three-star limit, then the two-star limit, then nothing. In the
  // last case 6 is past both 5 and 2, so no limit is shown.
  for (Case c : {Case{0, 5, 8, "MOVES 0/5"}, Case{5, 5, 8, "MOVES 5/5"}, Case{6, 5, 8, "MOVES 6/8"},
                 Case{8, 5, 8, "MOVES 8/8"}, Case{9, 5, 8, "MOVES 9"}, Case{6, 5, 2, "MOVES 6"}})
    EXPECT_EQ(MovesCounter::Label(c.moves, c.three, c.two), c.label)
        << c.moves << " of " << c.three << "/" << c.two;

  HudWorld w(2, 3);
  Text* label = nullptr;
  for (Text* t : w.Hud().Owner().GetComponentsInChildren<Text>())
    if (t->Owner().GetComponent<MovesCounter>()) label = t;
  ASSERT_NE(label, nullptr) << "the HUD template has a move counter";
  w.Step();
  EXPECT_EQ(label->GetText(), "MOVES 0/2");
  // Three moves are past the limit of 2, so the label switches to the two-star limit, 3.
  for (int move = 0; move < 3; ++move) w.Place(0.1f);
  w.Step();
  EXPECT_EQ(label->GetText(), "MOVES 3/3");
}

TEST(Hud, AStarThatGoesOutPopsAndFadesWhileTheStarItselfStaysOut) {
  HudWorld w(1, 5);
  w.Step();
  GameObject* star3 = w.Hud().Star3.get();
  ASSERT_NE(star3, nullptr);
  Image* ghost = nullptr;
  // The ghost is inactive until it plays, so the search must include inactive objects. It shares a
  // parent with the star and is known by its name's prefix.
  for (Image* i : star3->GetTransform().Parent()->Owner().GetComponentsInChildren<Image>(true))
    if (i->Owner().Name().rfind("Ghost", 0) == 0) ghost = i;
  ASSERT_NE(ghost, nullptr) << "the third star's slot has a ghost to play";
  EXPECT_FALSE(ghost->Owner().ActiveSelf());
  w.Place(0.1f);
  w.Place(0.2f);  // past the three-star limit
  EXPECT_FALSE(star3->ActiveSelf()) << "the star goes out at once";
  // Eight frames, about 0.13 s, land in the middle of the effect, when both scale and alpha have
  // moved.
  w.Step(8);
  EXPECT_TRUE(ghost->Owner().ActiveSelf());
  EXPECT_GT(ghost->GetTransform().LocalScale().x, 1.05f) << "it swells";
  EXPECT_LT(ghost->Color().w, 1.0f) << "and fades";
  w.Seconds(0.6);
  EXPECT_FALSE(ghost->Owner().ActiveSelf()) << "and is gone";
  EXPECT_FALSE(star3->ActiveSelf());
}

TEST(Hud, TheBarRisesOverHalfASecondAndNeverMovesDown) {
  HudWorld w;
  EXPECT_FLOAT_EQ(w.Fill(), 0);  // empty in the template
  w.Place(0.5f);
  EXPECT_FLOAT_EQ(w.Fill(), 0);  // the run's first step shows the start value
  w.Step(15);
  EXPECT_GT(w.Fill(), 0.2f);
  EXPECT_LT(w.Fill(), 0.3f);
  // With the 15 before, this makes 31 frames: one showing the start value and 30 for the half
  // second of rise.
  w.Step(16);
  EXPECT_FLOAT_EQ(w.Fill(), 0.5f);  // lands exactly on the target

  for (float lower : {0.25f, 0.5f}) {  // a lower or equal share starts no run
    w.Place(lower);
    // Forty frames outlast a half-second run, so a run towards the lower share would show up.
    for (int f = 0; f < 40; ++f) {
      w.Step();
      ASSERT_FLOAT_EQ(w.Fill(), 0.5f) << lower;
    }
  }
}

TEST(Hud, OverlappingFillRunsEachWriteUntilTheirOwnEnd) {
  HudWorld w;
  w.Place(0.5f);
  w.Step(10);  // the bar is about a third of the way to 0.5
  // If the bar had already reached 0.3, the next placement would start no run and the test would
  // prove nothing.
  ASSERT_LT(w.Fill(), 0.3f);
  w.Place(0.3f);  // above the fill, so a second run starts and ends 10 frames after the first
  w.Step(24);
  float whileBothRun = w.Fill();
  EXPECT_GT(whileBothRun, 0.2f);
  EXPECT_LT(whileBothRun, 0.5f);
  w.Seconds(0.5);
  EXPECT_FLOAT_EQ(w.Fill(), 0.3f);  // the run that ends last has the last word
}

TEST(Hud, ALevelResetDuringARaiseLeavesTheBarEmpty) {
  HudWorld w;
  w.Place(0.3f);
  w.Step(5);
  w.Place(0.6f);
  w.Step(5);
  EventBus::Global().Broadcast(Message::ResetGui);
  // Longer than either raise, so a run that survived the reset would have filled the bar again by
  // now.
  w.Seconds(1.2);
  EXPECT_FLOAT_EQ(w.Fill(), 0);
}

TEST(Hud, TheLabelNamesTheLevelFromOne) {
  HudWorld w;
  EXPECT_EQ(w.Hud().Level->GetText(), "LEVEL 1");
  // Progress.Level counts from zero, so 1 reads as "LEVEL 2" and 41 as "LEVEL 42". Both the reset
  // and the progress message refresh the text.
  w.Game().Progress.Level = 1;
  EventBus::Global().Broadcast(Message::ResetGui);
  EXPECT_EQ(w.Hud().Level->GetText(), "LEVEL 2");
  w.Game().Progress.Level = 41;
  w.Place(0.2f);
  EXPECT_EQ(w.Hud().Level->GetText(), "LEVEL 42");
  EXPECT_EQ(GameplayUIController::LevelLabel(0), "LEVEL 1");
}

TEST(Hud, SceneDumpShowsFillStarsAndLabel) {
  // A three-star limit of 0 puts the third star out on the first move.
  HudWorld w(0, 8);
  w.Place(0.25f);
  w.Seconds(0.6);
  nlohmann::json out;
  w.Hud().DumpFields(out);
  EXPECT_FLOAT_EQ(out["fill"].get<float>(), 0.25f);
  EXPECT_EQ(out["stars"], nlohmann::json({true, true, false}));
  EXPECT_EQ(out["label"], "LEVEL 1");
}

TEST(WinPanel, ShowsTheStarsEarnedAndReportsThemAsTheScore) {
  struct Case {
    int moves;
    int stars;
  };
  const Case cases[] = {{1, 3}, {5, 3}, {6, 2}, {7, 2}, {8, 2}, {9, 1}, {20, 1}};
  for (Case c : cases) {
    HudWorld w(5, 8);
    w.Game().MovesCount = c.moves;
    w.Game().Progress.Level = 0;
    GUIScreen* panel = GUIManager::Instance()->GetGUIScreen(GUIScreenType::GameoverWin, true, true);
    auto* win = panel->Owner().GetComponent<WinUIController>();
    // Unlike the HUD's stars, these are whole displays, one per result: two stars activate Star2
    // alone, not Star1 and Star2.
    EXPECT_EQ(win->Star1->ActiveSelf(), c.stars == 1) << c.moves;
    EXPECT_EQ(win->Star2->ActiveSelf(), c.stars == 2) << c.moves;
    EXPECT_EQ(win->Star3->ActiveSelf(), c.stars == 3) << c.moves;
    ASSERT_EQ(w.analytics.Reports().size(), 1u);
    // The level is reported by its zero-based number, "0", not by the number on the label.
    EXPECT_EQ(w.analytics.Reports()[0],
              (RecordingAnalytics::Report{RecordingAnalytics::Report::Kind::LevelFinished, "0", true,
                                          static_cast<double>(c.stars)}));
    auto traced = w.trace.OfKind("analytics");
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_EQ(traced[0]["score"].get<double>(), c.stars);
  }
}

TEST(WinPanel, TheTemplateHidesEveryDisplayAndClosingHidesThemAgain) {
  HudWorld w;
  const Template& t = w.resources.GetTemplate("screens/GameoverWin");
  for (const ObjectEntry& e : t.Root().children[1].children[0].children)
    if (e.name && e.name->rfind("Star", 0) == 0) {
      // The template must say false outright. An entry that leaves `active` unset holds no value
      // and fails this check.
      EXPECT_EQ(e.active, std::optional<bool>(false)) << *e.name;
    }

  w.Game().MovesCount = 1;
  GUIScreen* panel = GUIManager::Instance()->GetGUIScreen(GUIScreenType::GameoverWin, true, true);
  auto* win = panel->Owner().GetComponent<WinUIController>();
  Ref<GameObject> star3 = win->Star3;
  ASSERT_TRUE(star3->ActiveSelf());
  // Disabling the controller stands in for closing the panel, so the object is still there to be
  // checked.
  win->SetEnabled(false);
  EXPECT_FALSE(star3->ActiveSelf());
}

TEST(WinPanel, StarRule) {
  EXPECT_EQ(WinUIController::StarsFor(5, 5, 8), 3);
  EXPECT_EQ(WinUIController::StarsFor(8, 5, 8), 2);
  EXPECT_EQ(WinUIController::StarsFor(9, 5, 8), 1);
  // Limits the wrong way round never give two stars.
  EXPECT_EQ(WinUIController::StarsFor(3, 5, 2), 3);
  // Six is past the three-star limit of 5 and also past 2. Three moves still earn three stars
  // because that limit is tested first.
  EXPECT_EQ(WinUIController::StarsFor(6, 5, 2), 1);
}

}  // namespace
}  // namespace vt
