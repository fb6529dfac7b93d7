// The screen manager and its screens: state changes, the open list, fades, delayed closes, input locks,
// hooks wired in templates, and broken catalogues.
#include <gtest/gtest.h>

#include "interface/GUIConfiguration.h"
#include "interface/ScreenHook.h"
#include "interface_world.h"
#include "platform/resources/AuthoredCalls.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/ui/Canvas.h"
#include "support/Uses.h"

namespace vt {

// Records which hook ran, for the hook-wiring tests (wired in templates by name).
class HookProbe : public Component {
  VT_COMPONENT(HookProbe)
 public:
  // Static, so a test can read the calls after the probe's screen is destroyed. The list is shared
  // by all probes and has to be cleared before use.
  static inline std::vector<std::string> calls;
  // Each hook stores its name with the opacity at that moment, which shows on which side of the
  // fade it ran.
  void PreOpen() { calls.push_back("PreOpen " + Opacity()); }
  void PostOpen() { calls.push_back("PostOpen " + Opacity()); }
  void PreClose() { calls.push_back("PreClose " + Opacity()); }
  void PostClose() { calls.push_back("PostClose " + Opacity()); }

 private:
  std::string Opacity() const {
    char buf[16];
    // The probe has to sit on an object with a CanvasGroup, as the root made by ScreenTemplate
    // does. Two decimals give steady strings such as "1.00" to compare.
    std::snprintf(buf, sizeof buf, "%.2f", Owner().GetComponent<CanvasGroup>()->Alpha());
    return buf;
  }
};
// The test's own components, registered as the program starts.
[[maybe_unused]] const bool registered = [] {
  // Templates name components and calls by text, so both must be registered before a template that
  // uses them is read. The strings given here are the ones a hook's "call" has to match.
  ComponentRegistry::Instance().Register<HookProbe>();
  AuthoredCalls::Register<HookProbe, &HookProbe::PreOpen>("PreOpen");
  AuthoredCalls::Register<HookProbe, &HookProbe::PostOpen>("PostOpen");
  AuthoredCalls::Register<HookProbe, &HookProbe::PreClose>("PreClose");
  AuthoredCalls::Register<HookProbe, &HookProbe::PostClose>("PostClose");
  return true;
}();

namespace {

using uitest::InterfaceWorld;
using uitest::ScreenTemplate;

// Returns the world as a temporary, so it is built directly in the caller's variable. That matters
// because its constructor registers `this` on the event bus, and the class can be neither copied
// nor moved. The HUD has sort order 10, the win panel takes 0.5 s to fade out, and the tutorial
// screen keeps the defaults.
InterfaceWorld GameWorld() {
  return InterfaceWorld({{"Hud", ScreenTemplate("Hud", "Gameplay", {{"SortOrder", 10}})},
                         {"Win", ScreenTemplate("Win", "GameoverWin", {{"CloseAnimTime", 0.5}})},
                         {"Tutorial", ScreenTemplate("Tutorial", "TutorialLevel1")}});
}

TEST(ScreenManager, EnteringPlayOpensTheHudOnceClosesTheWinPanelAndUnlocksInputLast) {
  InterfaceWorld w = GameWorld();
  // The state being entered comes first and the one being left second.
  w.Manager().OnGameStatePreChange(GameState::Gameplay, GameState::PreGameplay);
  GUIScreen* hud = w.Manager().AllOpenedUIScreens.at(0).get();
  w.Seconds(0.5);
  EXPECT_FLOAT_EQ(InterfaceWorld::Opacity(hud), 1);

  w.Manager().GetGUIScreen(GUIScreenType::GameoverWin, true, true);
  w.Seconds(0.5);
  // Drops the records of the set-up, so the timeline below holds only what the second entry into
  // play causes.
  w.trace.Clear();
  w.Manager().OnGameStatePreChange(GameState::Gameplay, GameState::GameOverWin);

  // The HUD is reused as it is; only the win panel starts closing, and the unlock comes last.
  EXPECT_EQ(w.Timeline(), (std::vector<std::string>{"close GameoverWin", "lock false"}));
  // The win panel has left the list already, although it goes on fading as a live object.
  ASSERT_EQ(w.Manager().AllOpenedUIScreens.size(), 1u);
  EXPECT_EQ(w.Manager().AllOpenedUIScreens[0].get(), hud);
  EXPECT_EQ(w.LiveScreens(GUIScreenType::Gameplay), 1);
  // Full opacity without a step shows that the HUD was not hidden and faded in again.
  EXPECT_FLOAT_EQ(InterfaceWorld::Opacity(hud), 1);

  w.Seconds(0.6);  // the win panel's fade-out (0.5 s) ends and it destroys itself
  EXPECT_EQ(w.LiveScreens(GUIScreenType::GameoverWin), 0);
  EXPECT_EQ(w.ScreenRecords().back(), "destroy GameoverWin");
}

TEST(ScreenManager, EnteringPlayWithoutAWinPanelOnlyUnlocks) {
  InterfaceWorld w = GameWorld();
  w.Manager().OnGameStatePreChange(GameState::Gameplay, GameState::PreGameplay);
  w.Seconds(0.5);
  w.trace.Clear();
  // The HUD is already open and there is no win panel, so nothing is left to do but unlock.
  w.Manager().OnGameStatePreChange(GameState::Gameplay, GameState::PreGameplay);
  EXPECT_EQ(w.Timeline(), (std::vector<std::string>{"lock false"}));
}

TEST(ScreenManager, EveryKnownStateButSplashAndPlayLocksInput) {
  struct Case {
    GameState state;
    std::vector<bool> sent;
  };
  // Gameplay is left out because it opens the HUD and unlocks. The splash screen and a value
  // outside the enum, 42, send nothing at all, not even an unlock.
  const Case cases[] = {{GameState::SplashScreen, {}},     {GameState::Settings, {true}},
                        {GameState::PreGameplay, {true}},  {GameState::Pause, {true}},
                        {GameState::Menu, {true}},         {GameState::GameOverWin, {true}},
                        {GameState::GameOverLose, {true}}, {static_cast<GameState>(42), {}}};
  InterfaceWorld w = GameWorld();
  for (const Case& c : cases) {
    // One world serves all the cases, so the payloads of the case before have to go first.
    w.locks.clear();
    // Through the bus, as the game manager sends it.
    EventBus::Global().Broadcast(Message::PreGameStateChange, c.state, GameState::Gameplay);
    EXPECT_EQ(w.locks, c.sent) << nlohmann::json(c.state);
    EXPECT_TRUE(w.Manager().AllOpenedUIScreens.empty());
  }
}

TEST(ScreenManager, AKindWithoutATemplateLogsItsNameAndGivesNone) {
  InterfaceWorld w = GameWorld();
  // One open screen gives the list a size of 1, so the checks below can tell that a failed lookup
  // neither adds nor removes anything.
  w.Manager().GetGUIScreen(GUIScreenType::TutorialLevel1, true, true);
  EXPECT_EQ(w.Manager().GetGUIScreen(GUIScreenType::Reshuffle, true, true), nullptr);
  EXPECT_TRUE(w.log.Contains(LogLevel::Error, "No GUIScreen prefab with _panelType: Reshuffle"));
  EXPECT_EQ(w.Manager().AllOpenedUIScreens.size(), 1u);
  // A value with no member name is logged by number.
  EXPECT_EQ(w.Manager().GetGUIScreen(static_cast<GUIScreenType>(12), true, true), nullptr);
  EXPECT_TRUE(w.log.Contains(LogLevel::Error, "No GUIScreen prefab with _panelType: 12"));
  // Removing a kind that is not open does nothing.
  w.Manager().RemoveGUIScreen(GUIScreenType::Example);
  EXPECT_EQ(w.Manager().AllOpenedUIScreens.size(), 1u);
}

TEST(ScreenManager, AnOpenKindIsReturnedMidFadeWithoutBeingSetUpAgain) {
  InterfaceWorld w = GameWorld();
  GUIScreen* first = w.Manager().GetGUIScreen(GUIScreenType::TutorialLevel1, true, true);
  w.Step(9);  // about half of the 0.3 s fade-in
  float midway = InterfaceWorld::Opacity(first);
  ASSERT_GT(midway, 0.3f);
  ASSERT_LT(midway, 1.0f);
  EXPECT_EQ(w.Manager().GetGUIScreen(GUIScreenType::TutorialLevel1, true, true), first);
  // Asking again with set-up and opening both on leaves the running fade alone: the opacity
  // neither drops to 0 nor jumps to 1.
  EXPECT_FLOAT_EQ(InterfaceWorld::Opacity(first), midway);
  EXPECT_EQ(w.ScreenRecords(), (std::vector<std::string>{"open TutorialLevel1"}));
}

TEST(ScreenManager, ARemovedScreenFadesOutBesideANewOneOfItsKind) {
  InterfaceWorld w = GameWorld();
  GUIScreen* old = w.Manager().GetGUIScreen(GUIScreenType::GameoverWin, true, true);
  w.Seconds(0.4);
  // The old screen is destroyed during this test. The Ref can still be asked about it afterwards,
  // whereas the raw pointer is no longer usable.
  Ref<GUIScreen> oldRef(old);
  w.Manager().RemoveGUIScreen(GUIScreenType::GameoverWin);
  EXPECT_TRUE(w.Manager().AllOpenedUIScreens.empty());
  w.Step(6);
  // Removal has taken the old screen off the open list, so the manager finds none of this kind and
  // makes another.
  GUIScreen* fresh = w.Manager().GetGUIScreen(GUIScreenType::GameoverWin, true, true);
  ASSERT_NE(fresh, old);
  w.Step(6);
  EXPECT_EQ(w.LiveScreens(GUIScreenType::GameoverWin), 2);  // both on screen for a moment
  // A closing screen stops taking input as soon as its fade-out starts, so only the new one can be
  // clicked.
  EXPECT_FALSE(InterfaceWorld::Interactable(old));
  EXPECT_TRUE(InterfaceWorld::Interactable(fresh));
  // The old screen has now had 6 + 6 + 30 = 42 frames, more than the 30 of its 0.5 s fade-out.
  w.Seconds(0.5);
  EXPECT_FALSE(oldRef);
  EXPECT_EQ(w.LiveScreens(GUIScreenType::GameoverWin), 1);
  EXPECT_FLOAT_EQ(InterfaceWorld::Opacity(fresh), 1);
}

TEST(ScreenManager, TheFirstTemplateOfAKindInTheCatalogueIsUsed) {
  InterfaceWorld w({{"A", ScreenTemplate("A", "Example", {{"SortOrder", 7}})},
                    {"B", ScreenTemplate("B", "Example", {{"SortOrder", 9}})}});
  GUIScreen* s = w.Manager().GetGUIScreen(GUIScreenType::Example, true, true);
  ASSERT_NE(s, nullptr);
  // Both entries have the same kind, so the name and the sort order of 7 tell which one was
  // picked.
  EXPECT_EQ(s->Owner().Name(), "A");
  EXPECT_EQ(s->Owner().GetComponent<Canvas>()->sortingOrder, 7);
}

TEST(Screen, SetupHidesAndOpeningFadesInOverItsTime) {
  InterfaceWorld w = GameWorld();
  // The second argument sets the screen up and the third opens it. Set-up alone hides the screen,
  // turns its input off and applies the sort order.
  GUIScreen* s = w.Manager().GetGUIScreen(GUIScreenType::Gameplay, true, false);
  EXPECT_FLOAT_EQ(InterfaceWorld::Opacity(s), 0);
  EXPECT_FALSE(InterfaceWorld::Interactable(s));
  EXPECT_FALSE(InterfaceWorld::Blocking(s));
  EXPECT_EQ(s->Owner().GetComponent<Canvas>()->sortingOrder, 10);
  s->OpenPopup();
  // Input is on from the moment of opening, before the fade has become visible.
  EXPECT_TRUE(InterfaceWorld::Interactable(s));
  EXPECT_TRUE(InterfaceWorld::Blocking(s));
  // The fade-in takes 0.3 s, or 18 frames: 17 fall just short of it and 19 are past it.
  w.Step(17);
  EXPECT_LT(InterfaceWorld::Opacity(s), 1);
  w.Step(2);
  EXPECT_FLOAT_EQ(InterfaceWorld::Opacity(s), 1);
  s->ForceVisibility(false);
  EXPECT_FLOAT_EQ(InterfaceWorld::Opacity(s), 0);
  // ForceVisibility changes only the opacity, so a hidden screen can still take input until
  // LockInteractable is called.
  EXPECT_TRUE(InterfaceWorld::Interactable(s));
  s->LockInteractable();
  EXPECT_FALSE(InterfaceWorld::Interactable(s));
  EXPECT_FALSE(InterfaceWorld::Blocking(s));
}

TEST(Screen, ForceVisibilityBeforeSetupDoesNothing) {
  InterfaceWorld w = GameWorld();
  // With neither set-up nor opening, the screen stays as its template made it.
  GUIScreen* s = w.Manager().GetGUIScreen(GUIScreenType::Gameplay, false, false);
  s->ForceVisibility(false);
  EXPECT_FLOAT_EQ(InterfaceWorld::Opacity(s), 1);  // as in the template
}

TEST(Screen, DelayedCloseWaitsRealTimeEvenWhenTheGameIsPaused) {
  struct Case {
    float delay;
    int framesBeforeClose;  // frames after the call until the fade-out starts
  };
  // A delay of zero or less closes within the call itself. Half a second is 30 frames of 1/60 s.
  for (Case c : {Case{0, 0}, Case{-1, 0}, Case{0.5f, 30}}) {
    InterfaceWorld w = GameWorld();
    GUIScreen* s = w.Manager().GetGUIScreen(GUIScreenType::TutorialLevel1, true, true);
    w.Seconds(0.5);
    // A time scale of 0 stops game time, so a delay counted in game time would never end. It is
    // set after the fade-in has finished.
    w.rt->Time().SetTimeScale(0);
    w.trace.Clear();
    s->ClosePopup(c.delay);
    if (c.framesBeforeClose > 0) {
      // After 29 frames nothing may have happened yet; the 30th starts the close.
      w.Step(c.framesBeforeClose - 1);
      EXPECT_TRUE(w.ScreenRecords().empty()) << c.delay;
      w.Step(1);
    }
    EXPECT_EQ(w.ScreenRecords(), (std::vector<std::string>{"close TutorialLevel1"})) << c.delay;
    EXPECT_FALSE(InterfaceWorld::Interactable(s));
  }
}

TEST(Screen, LockInputWhileOpenLocksBeforeTheFadeInAndUnlocksJustBeforeDestruction) {
  InterfaceWorld w({{"Locking", ScreenTemplate("Locking", "Example", {{"LockInputWhileOpen", true}})},
                    {"Plain", ScreenTemplate("Plain", "TutorialLevel2")}});
  GUIScreen* s = w.Manager().GetGUIScreen(GUIScreenType::Example, true, true);
  EXPECT_EQ(w.locks, std::vector<bool>{true});
  EXPECT_FLOAT_EQ(InterfaceWorld::Opacity(s), 0);  // the fade has not moved yet
  w.Seconds(0.5);
  Ref<GUIScreen> ref(s);
  w.Manager().RemoveGUIScreen(GUIScreenType::Example);
  // 16 frames are still inside the 18 of the fade-out, so input has to stay locked. The 4 that
  // follow carry it past the end.
  w.Step(16);
  EXPECT_EQ(w.locks, std::vector<bool>{true});
  w.Step(4);
  EXPECT_EQ(w.locks, (std::vector<bool>{true, false}));
  // The unlock comes before the destruction, so the lock is released while the screen still
  // exists.
  EXPECT_EQ(w.Timeline(), (std::vector<std::string>{"open Example", "lock true", "close Example",
                                                    "lock false", "destroy Example"}));
  EXPECT_FALSE(ref);

  // The second half is the counterpart: a screen without the LockInputWhileOpen field sends
  // neither a lock nor an unlock.
  w.locks.clear();
  w.Manager().GetGUIScreen(GUIScreenType::TutorialLevel2, true, true);
  w.Seconds(0.5);
  w.Manager().RemoveGUIScreen(GUIScreenType::TutorialLevel2);
  w.Seconds(0.5);
  EXPECT_TRUE(w.locks.empty());
}

TEST(Screen, ANonInteractableScreenFadesInAndLetsThePointerThrough) {
  InterfaceWorld w(
      {{"Overlay", ScreenTemplate("Overlay", "TutorialLevel3", {{"ScreenIsInteractable", false}})}});
  GUIScreen* s = w.Manager().GetGUIScreen(GUIScreenType::TutorialLevel3, true, true);
  w.Seconds(0.5);
  EXPECT_FLOAT_EQ(InterfaceWorld::Opacity(s), 1);
  // The setting affects input, not looks. With blocking off too, the overlay does not catch clicks
  // meant for what lies beneath it.
  EXPECT_FALSE(InterfaceWorld::Interactable(s));
  EXPECT_FALSE(InterfaceWorld::Blocking(s));
}

TEST(Screen, HooksWiredInTheTemplateRunAroundTheFades) {
  // Builds a hook list with one entry. The object "." is the screen's own root, where the
  // HookProbe is added as an extra component.
  auto hook = [](const char* call) { return nlohmann::json::array({{{"object", "."}, {"call", call}}}); };
  InterfaceWorld w({{"Hooked", ScreenTemplate("Hooked", "Example",
                                              {{"PreOpenEvent", hook("PreOpen")},
                                               {"PostOpenEvent", hook("PostOpen")},
                                               {"PreCloseEvent", hook("PreClose")},
                                               {"PostCloseEvent", hook("PostClose")}},
                                              {{{"type", "HookProbe"}}})}});
  // The list is static and may hold calls from an earlier test in the same run.
  HookProbe::calls.clear();
  w.Manager().GetGUIScreen(GUIScreenType::Example, true, true);
  w.Seconds(0.5);
  w.Manager().RemoveGUIScreen(GUIScreenType::Example);
  w.Seconds(0.5);
  // The opacities give the order: PreOpen runs before the fade-in starts, PostOpen once it is
  // complete, PreClose while still fully visible, and PostClose after the fade-out.
  EXPECT_EQ(HookProbe::calls,
            (std::vector<std::string>{"PreOpen 0.00", "PostOpen 1.00", "PreClose 1.00", "PostClose 0.00"}));
}

TEST(Screen, AHookNamingAnUnknownCallIsRefusedWithItsPlace) {
  InterfaceWorld w(
      {{"Broken",
        ScreenTemplate("Broken", "Example", {{"PreOpenEvent", {{{"object", "."}, {"call", "Explode"}}}}})}});
  // One bad hook rejects the whole screen; it is not opened with the hook left out.
  EXPECT_EQ(w.Manager().GetGUIScreen(GUIScreenType::Example, true, true), nullptr);
  ASSERT_EQ(w.log.Count(LogLevel::Error), 1);
  const std::string& text = w.log.Entries().back().text;
  // The path leads to the fault inside the template: the field, the entry's index in its list,
  // then the key.
  EXPECT_NE(text.find("PreOpenEvent/0/call"), std::string::npos) << text;
  EXPECT_NE(text.find("Explode"), std::string::npos) << text;
  EXPECT_TRUE(w.Manager().AllOpenedUIScreens.empty());
}

TEST(Screen, SceneDumpShowsKindOpacityAndInteractable) {
  InterfaceWorld w = GameWorld();
  GUIScreen* s = w.Manager().GetGUIScreen(GUIScreenType::GameoverWin, true, true);
  w.Seconds(0.5);
  nlohmann::json out;
  s->DumpFields(out);
  // The kind is dumped by name, not by number.
  EXPECT_EQ(out["kind"], "GameoverWin");
  EXPECT_FLOAT_EQ(out["opacity"].get<float>(), 1);
  EXPECT_EQ(out["interactable"], true);
}

TEST(Catalogue, ATemplateWithoutAScreenIsRefusedAtLoad) {
  InterfaceWorld w({{"Plain", {{"name", "Plain"}, {"components", {{{"type", "CanvasGroup"}}}}}}});
  // A single bad entry refuses the whole configuration, so there is no catalogue at all rather
  // than a shorter one.
  EXPECT_EQ(GUIConfiguration::instance(), nullptr);
  ASSERT_GE(w.log.Count(LogLevel::Error), 1);
  // The error names the entry by its place in the list; 0 is the only one here.
  EXPECT_NE(w.log.Entries().front().text.find("AllGUIScreens/0"), std::string::npos)
      << w.log.Entries().front().text;
  EXPECT_EQ(w.Manager().GetGUIScreen(GUIScreenType::Example, true, true), nullptr);
}

TEST(Catalogue, TheShippedCatalogueHasEveryScreenTheGameOpens) {
  vt::test::Uses uses;
  Resources shipped(VANTREL_DATA_DIR);
  // Clears any configuration still loaded from an earlier test, so that instance() reads the
  // shipped folder.
  Configuration::UnloadAll();
  uses.Data(&shipped);
  GUIConfiguration* c = GUIConfiguration::instance();
  ASSERT_NE(c, nullptr);
  for (GUIScreenType kind :
       {GUIScreenType::Gameplay, GUIScreenType::GameoverWin, GUIScreenType::TutorialLevel1,
        GUIScreenType::TutorialLevel2, GUIScreenType::TutorialLevel3, GUIScreenType::Example}) {
    const Template* t = c->GetGUIScreen(kind);
    ASSERT_NE(t, nullptr) << ToString(kind);
    // Reads the kind back from the template itself, to check that the lookup gave the right one.
    EXPECT_EQ(GUIConfiguration::ScreenTypeOf(*t), kind);
  }
  // The shipped data has no Reshuffle screen, and the lookup answers that with null.
  EXPECT_EQ(c->GetGUIScreen(GUIScreenType::Reshuffle), nullptr);
  // Unloading comes first, while the resources that the configuration was loaded from are still in
  // place.
  Configuration::UnloadAll();
  uses.Data(nullptr);
}

}  // namespace
}  // namespace vt
