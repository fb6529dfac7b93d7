// The HUD's reactions to progress and level resets, and the bar's fill routine.
#include "interface/GameplayUIController.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "flow/GameFeedback.h"
#include "flow/GameManager.h"
#include "flow/LevelsConfiguration.h"
#include "flow/Message.h"
#include "platform/events/EventBus.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace vt {

// Keeps the display in step with play through two messages on the global bus, listened to from
// OnEnable to OnDisable. A progress message may start a fill routine, then measures the game
// manager's move count against the current level's limits to put stars out. A reset message zeroes
// that count, empties the bar and shows the stars again. Both end up rewriting the level label,
// which is also set on enabling.
void GameplayUIController::ReadFields(FieldReader& fields) {
  fields.Read("Star1", Star1);
  fields.Read("Star2", Star2);
  fields.Read("Star3", Star3);
  fields.Read("ProgressBar", ProgressBar);
  fields.Read("Level", Level);
}

void GameplayUIController::DumpFields(nlohmann::json& out) const {
  out["fill"] = ProgressBar ? ProgressBar->FillAmount() : 0.0f;
  out["stars"] = {Star1 && Star1->ActiveSelf(), Star2 && Star2->ActiveSelf(), Star3 && Star3->ActiveSelf()};
  out["label"] = Level ? Level->GetText() : std::string();
}

void GameplayUIController::OnEnable() {
  EventBus::Global().AddListener(Message::ProgressChange, this, &GameplayUIController::UpdateProgress);
  EventBus::Global().AddListener(Message::ResetGui, this, &GameplayUIController::ResetProgress);
  SetLevelText();
}

void GameplayUIController::OnDisable() {
  EventBus::Global().RemoveListener(Message::ProgressChange, this, &GameplayUIController::UpdateProgress);
  EventBus::Global().RemoveListener(Message::ResetGui, this, &GameplayUIController::ResetProgress);
}

std::string GameplayUIController::LevelLabel(int level) {
  return "LEVEL " + std::to_string(static_cast<long long>(level) + 1);  // no overflow at the last level
}

void GameplayUIController::SetLevelText() {
  if (Text* label = Level.get()) label->SetText(LevelLabel(GameManager::Instance()->Progress.Level));
}

void GameplayUIController::UpdateProgress(float progress) {
  // Compared with the fill shown right now, which may be partway through an earlier routine; equal
  // or lower progress starts nothing.
  if (ProgressBar && progress > ProgressBar->FillAmount()) StartRoutine(ChangeSpeed(progress, 0.5f));
  int moves = GameManager::Instance()->MovesCount;
  LevelsConfiguration* levels = LevelsConfiguration::Instance();
  // Without a configuration or a current level the stars stay as they are.
  if (const LevelSO* level = levels ? levels->GetReapitingLevel() : nullptr) {
    bool out = false;  // a star that goes out now (not one already out) is heard once
    for (auto [limit, star] : {std::pair{level->ThreeStars, &Star3}, std::pair{level->TwoStars, &Star2}}) {
      // A count equal to the limit keeps the star: with limits 5 and 8, move 6 hides Star3 and
      // move 9 hides Star2.
      if (moves <= limit || !*star) continue;
      // Must be read before SetActive(false); afterwards the star would report inactive and the
      // sound would never play.
      out = out || (*star)->ActiveSelf();
      (*star)->SetActive(false);
    }
    if (out) GameFeedback::Play(GameSound::StarOut);
  }
  SetLevelText();
}

void GameplayUIController::ResetProgress() {
  GameManager::Instance()->MovesCount = 0;
  StartRoutine(ChangeSpeed(0, 1));
  SetLevelText();
  for (const Ref<GameObject>& star : {Star1, Star2, Star3})
    if (star) star->SetActive(true);
}

Routine GameplayUIController::ChangeSpeed(float value, float duration) {
  Ref<Image> bar = ProgressBar;
  if (!bar) co_return;
  float elapsed = 0;
  float start = bar->FillAmount();
  while (elapsed < duration) {
    // The bar may go away while the routine waits for a frame, so the reference is tested again
    // after every wait.
    if (!bar) co_return;
    // Linear from the fill at the start: from 0.2 to 0.6 over 0.5 seconds, the fill is 0.4 at 0.25
    // seconds.
    bar->SetFillAmount(start + (value - start) * std::clamp(elapsed / duration, 0.0f, 1.0f));
    elapsed += Runtime::Current().Time().DeltaTime();
    co_await NextFrame();
  }
  // The loop ends without having written the full value, so the exact target is set here; for a
  // duration of 0 this is the only write.
  if (bar) bar->SetFillAmount(value);
}

}  // namespace vt
