// The shipped scene played headless with the pointer: the HUD's gear opens the settings screen, which
// locks the board while open; its switches change the player's record, save it at once and take effect
// (no sounds, no music, no pulses, no symbols on the bricks); the gear does nothing while the board is locked
// by a win.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "board/BrickSymbol.h"
#include "board/GridController.h"
#include "board/GridPlace.h"
#include "flow/Configuration.h"
#include "flow/Encryptor.h"
#include "flow/GameManager.h"
#include "interface/GUIManager.h"
#include "interface/GUIScreen.h"
#include "interface/SettingsSwitch.h"
#include "interface/SettingsUIController.h"
#include "pieces/BricksParent.h"
#include "pieces/BricksSpawner.h"
#include "platform/audio/Audio.h"
#include "platform/camera/Camera.h"
#include "platform/events/EventBus.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/input/InputState.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/Scene.h"
#include "platform/services/Haptics.h"
#include "platform/services/Trace.h"
#include "platform/storage/Storage.h"
#include "platform/ui/RectTransform.h"
#include "support/Uses.h"

namespace vt {
namespace {

class Settings : public ::testing::Test {
 protected:
  void SetUp() override {
    saveDir = std::filesystem::temp_directory_path() / ("vantrel-settings-" + std::to_string(::getpid()));
    std::filesystem::remove_all(saveDir);
    Storage::SetPersistentDataPath(saveDir.string());
    Configuration::UnloadAll();
    uses.Data(&resources);
    uses.Audio(&audio);
    uses.Haptics(&haptics);
    Trace::ConnectEventsAndLog(EventBus::Global());
    rt = std::make_unique<Runtime>();
    resources.LoadScene("Main", rt->GetScene());
    Step(120);  // the first level builds and play begins
  }
  void TearDown() override {
    rt.reset();
    Trace::DisconnectEventsAndLog(EventBus::Global());
    uses.Haptics(nullptr);
    uses.Audio(nullptr);
    Configuration::UnloadAll();
    uses.Data(nullptr);
    std::filesystem::remove_all(saveDir);
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) rt->Step(1.0 / 60);
  }
  // A press and release of the mouse at the centre of an interface object, as a player clicks it.
  void Click(GameObject& object) {
    Rect r = object.GetComponent<RectTransform>()->GetWorldRect();
    rt->Input().SetMousePosition({r.x + r.width / 2, r.y + r.height / 2});
    rt->Input().SetMouseButton(true);
    Step(2);
    rt->Input().SetMouseButton(false);
    Step(20);  // past the screen manager's double-tap lock and the screens' fades
  }
  GameObject* Find(const std::string& path) {
    for (GameObject* go : rt->GetScene().AllObjects())
      if (!go->Destroying() && PathOf(*go) == path) return go;
    return nullptr;
  }
  static std::string PathOf(GameObject& go) {
    std::string path = go.Name();
    for (Transform* t = go.GetTransform().Parent(); t; t = t->Parent()) path = t->Owner().Name() + "/" + path;
    return path;
  }
  GameObject& Gear() {
    GameObject* gear = Find("Gameplay/SafeArea/Gear");
    EXPECT_NE(gear, nullptr);
    return *gear;
  }
  SettingsUIController* SettingsScreen() {
    for (GameObject* go : rt->GetScene().AllObjects())
      if (auto* s = go->GetComponent<SettingsUIController>(); s && !go->Destroying()) return s;
    return nullptr;
  }
  // Lifts the piece of slot 0 and lets go of it over the first place, steering as a finger would.
  void DragFirstPieceOntoTheBox() {
    BricksParent* piece = BricksSpawner::Instance()->PieceInSlot(0);
    ASSERT_NE(piece, nullptr);
    Vec3 goal = GridController::Instance()->Places[0][0]->Owner().GetTransform().Position();
    auto pointAt = [&](Vec3 world, bool held) {
      Vec3 s = Camera::Main()->WorldToScreenPoint(world);
      rt->Input().SetMousePosition({s.x, s.y});
      rt->Input().SetMouseButton(held);
    };
    pointAt(piece->Owner().GetTransform().Position(), true);
    Step(8);
    Vec3 aim{goal.x, goal.y - 0.5f, 0};
    for (int round = 0; round < 5 && piece; ++round) {
      pointAt(aim, true);
      Step(15);
      Vec3 at = piece->Owner().GetTransform().Position();
      aim.x += goal.x - at.x;
      aim.y += goal.y - at.y;
    }
    Step(30);
    pointAt(aim, false);
    Step(1);
  }
  // The record as the save file holds it.
  nlohmann::json Saved() {
    std::ifstream in(saveDir / "VantrelData", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    return nlohmann::json::parse(Encryptor::DecryptBase64(text));
  }
  std::vector<std::string> SoundNames() {
    std::vector<std::string> names;
    for (const auto& r : trace.OfKind("sound")) names.push_back(r["name"].get<std::string>());
    return names;
  }

  std::filesystem::path saveDir;
  Resources resources{VANTREL_DATA_DIR};
  RecordingAudio audio;
  RecordingHaptics haptics;
  Trace::Capture trace;
  vt::test::Uses uses;
  std::unique_ptr<Runtime> rt;
};

TEST_F(Settings, TheGearOpensTheScreenWhichHoldsTheBoardUntilItIsClosed) {
  EXPECT_TRUE(audio.MusicPlaying());
  Click(Gear());
  SettingsUIController* screen = SettingsScreen();
  ASSERT_NE(screen, nullptr) << "the gear opens the settings screen";
  EXPECT_TRUE(screen->Sound->On());
  EXPECT_TRUE(screen->Music->On());
  EXPECT_TRUE(screen->Vibration->On());

  // A drag while the screen is open moves nothing: no pick, no placement.
  trace.Clear();
  DragFirstPieceOntoTheBox();
  EXPECT_EQ(GameManager::Instance()->MovesCount, 0);
  EXPECT_TRUE(trace.OfKind("place").empty());
  EXPECT_TRUE(SoundNames().empty());

  Click(*Find("Settings/SafeArea/Panel/Done"));
  EXPECT_EQ(SettingsScreen(), nullptr) << "closed and gone";
  DragFirstPieceOntoTheBox();
  EXPECT_EQ(GameManager::Instance()->MovesCount, 1) << "the board takes input again";
  EXPECT_EQ(SoundNames(), (std::vector<std::string>{"pick", "settle"}));
}

TEST_F(Settings, EachSwitchChangesTheRecordSavesItAndTakesEffectAtOnce) {
  Click(Gear());
  struct Case {
    const char* row;
    const char* key;
  };
  for (Case c : {Case{"SoundRow", "sfxOn"}, Case{"MusicRow", "musicOn"}, Case{"VibrationRow", "hapticOn"}}) {
    Click(*Find(std::string("Settings/SafeArea/Panel/") + c.row + "/Switch"));
    EXPECT_EQ(Saved()[c.key], false) << c.key << " saved at once";
  }
  GameManager& game = *GameManager::Instance();
  EXPECT_FALSE(game.Progress.sfxOn);
  EXPECT_FALSE(game.Progress.musicOn);
  EXPECT_FALSE(game.Progress.hapticOn);
  EXPECT_FALSE(audio.MusicPlaying()) << "music off stops the music";
  SettingsUIController* screen = SettingsScreen();
  EXPECT_FALSE(screen->Sound->On());
  EXPECT_FALSE(screen->Music->On());
  EXPECT_FALSE(screen->Vibration->On());

  Click(*Find("Settings/SafeArea/Panel/Done"));
  trace.Clear();
  haptics.Clear();
  audio.Clear();
  DragFirstPieceOntoTheBox();
  ASSERT_EQ(game.MovesCount, 1);
  Step(60 * 4);  // the win plays: pops, lid, panel
  EXPECT_TRUE(audio.Sounds().empty()) << "no sound with Sound off";
  EXPECT_TRUE(SoundNames().empty());
  EXPECT_TRUE(haptics.Pulses().empty()) << "no pulses with Vibration off";

  // Music back on starts it again, and the record says so.
  Step(60 * 3);
  Click(Gear());
  Click(*Find("Settings/SafeArea/Panel/MusicRow/Switch"));
  EXPECT_TRUE(audio.MusicPlaying());
  EXPECT_EQ(Saved()["musicOn"], true);
}

TEST_F(Settings, TheSymbolsSwitchShowsAndHidesEveryBricksSymbolAtOnce) {
  // The symbols' renderers of every brick: in the pattern and in the tray (the first box starts empty).
  auto symbols = [&] {
    std::vector<MeshRenderer*> out;
    for (GameObject* go : rt->GetScene().AllObjects())
      if (!go->Destroying() && go->ActiveInHierarchy() && go->GetComponent<BrickSymbol>())
        out.push_back(go->GetComponent<MeshRenderer>());
    return out;
  };
  ASSERT_GE(symbols().size(), 2u) << "the pattern's brick and the piece's";
  for (MeshRenderer* r : symbols()) EXPECT_TRUE(r && r->Visible()) << "on by default";
  Click(Gear());
  SettingsUIController* screen = SettingsScreen();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->Symbols);
  EXPECT_TRUE(screen->Symbols->On());
  for (bool on : {false, true}) {
    Click(*Find("Settings/SafeArea/Panel/SymbolsRow/Switch"));
    EXPECT_EQ(GameManager::Instance()->Progress.symbolsOn, on);
    EXPECT_EQ(Saved()["symbolsOn"], on) << "saved at once";
    EXPECT_EQ(screen->Symbols->On(), on);
    for (MeshRenderer* r : symbols()) EXPECT_EQ(r->Visible(), on);
  }
  // Bricks made while the switch is off are born without their symbol.
  Click(*Find("Settings/SafeArea/Panel/SymbolsRow/Switch"));
  Click(*Find("Settings/SafeArea/Panel/Done"));
  DragFirstPieceOntoTheBox();
  Step(60 * 8);  // the win plays and the next level builds
  ASSERT_GE(symbols().size(), 2u);
  for (MeshRenderer* r : symbols()) EXPECT_FALSE(r->Visible());
}

TEST_F(Settings, TheGearDoesNothingWhileAWinHoldsTheBoard) {
  DragFirstPieceOntoTheBox();
  ASSERT_EQ(GameManager::Instance()->MovesCount, 1);  // the one-place first level is won: the win plays
  Click(Gear());
  EXPECT_EQ(SettingsScreen(), nullptr);
}

}  // namespace
}  // namespace vt
