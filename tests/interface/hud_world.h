// The shipped HUD and win panel on the real engine: the shipped data folder, a game manager that holds
// the move counter and the level counter without running levels, and a one-level list made in the test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "flow/Configuration.h"
#include "flow/GameManager.h"
#include "flow/LevelSO.h"
#include "flow/LevelsConfiguration.h"
#include "flow/Message.h"
#include "interface/GUIManager.h"
#include "interface/GUIScreen.h"
#include "interface/GameplayUIController.h"
#include "interface/WinUIController.h"
#include "platform/events/EventBus.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/GameObject.h"
#include "platform/services/Analytics.h"
#include "platform/services/Trace.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/Uses.h"

namespace vt::uitest {

class HudWorld {
 public:
  HudWorld(int threeStars = 5, int twoStars = 8) {
    Configuration::UnloadAll();
    uses.Data(&resources);
    uses.Analytics(&analytics);
    saveDir_ = std::filesystem::temp_directory_path() / ("vantrel-hud-" + std::to_string(::getpid()) + "-" +
                                                         std::to_string(reinterpret_cast<uintptr_t>(this)));
    Storage::SetPersistentDataPath(saveDir_.string());
    level.ThreeStars = threeStars;
    level.TwoStars = twoStars;
    levels.AllLevels = {&level};
    LevelsConfiguration::Instance(&levels);
    rt = std::make_unique<Runtime>();
    Scene& scene = rt->GetScene();
    GameObject* manager = scene.CreateObject("GameManager", nullptr, false);
    manager->AddComponent<GameManager>()->SetEnabled(false);  // keeps the counters, runs no levels
    scene.Awaken(*manager);
    scene.CreateObject("GUIManager")->AddComponent<GUIManager>();
  }
  ~HudWorld() {
    rt.reset();
    LevelsConfiguration::Instance(nullptr);
    uses.Analytics(nullptr);
    Configuration::UnloadAll();
    uses.Data(nullptr);
    std::filesystem::remove_all(saveDir_);
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) rt->Step(1.0 / 60);
  }
  void Seconds(double s) { Step(static_cast<int>(s * 60 + 0.5)); }

  GameManager& Game() { return *GameManager::Instance(); }
  GameplayUIController& Hud() {
    GUIScreen* s = GUIManager::Instance()->GetGUIScreen(GUIScreenType::Gameplay, true, true);
    return *s->Owner().GetComponent<GameplayUIController>();
  }
  float Fill() { return Hud().ProgressBar->FillAmount(); }
  // Which of Star1, Star2, Star3 are lit, as "123", "12", "1", ...
  std::string StarsLit() {
    GameplayUIController& h = Hud();
    std::string s;
    if (h.Star1->ActiveSelf()) s += '1';
    if (h.Star2->ActiveSelf()) s += '2';
    if (h.Star3->ActiveSelf()) s += '3';
    return s;
  }
  // A placement as the game makes it: the counter goes up, then the share is sent.
  void Place(float share) {
    Hud();  // the HUD listens from its creation on
    Game().MovesCount += 1;
    EventBus::Global().Broadcast(Message::ProgressChange, share);
  }

  Resources resources{VANTREL_DATA_DIR};
  RecordingAnalytics analytics;
  LevelSO level;
  LevelsConfiguration levels;
  std::unique_ptr<Runtime> rt;
  Trace::Capture trace;
  vt::test::Uses uses;

 private:
  std::filesystem::path saveDir_;
};

}  // namespace vt::uitest
