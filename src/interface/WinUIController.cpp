// Rating the won level, showing its star display and reporting the finished level.
#include "interface/WinUIController.h"

#include <nlohmann/json.hpp>
#include <string>

#include "flow/GameFeedback.h"
#include "flow/GameManager.h"
#include "flow/LevelsConfiguration.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "platform/services/Analytics.h"

namespace vt {

// Rates the won level when the panel is enabled: the move count is turned into one to three stars,
// the matching display is switched on, the chimes are started and the result is reported.
// OnDisable switches the displays off again, so the next enabling starts with none shown.
void WinUIController::ReadFields(FieldReader& fields) {
  fields.Read("Star1", Star1);
  fields.Read("Star2", Star2);
  fields.Read("Star3", Star3);
}

void WinUIController::DumpFields(nlohmann::json& out) const {
  // Tested from three downwards, so the highest active display decides the number, and 0 means
  // none is active.
  int shown = Star3 && Star3->ActiveSelf()   ? 3
              : Star2 && Star2->ActiveSelf() ? 2
              : Star1 && Star1->ActiveSelf() ? 1
                                             : 0;
  out["stars"] = shown;
}

// Both limits are inclusive and the stricter one is tested first. With limits 10 and 15, 10 moves
// give 3 stars, 15 give 2 and 16 give 1.
int WinUIController::StarsFor(int moves, int threeStars, int twoStars) {
  if (moves <= threeStars) return 3;
  if (moves <= twoStars) return 2;
  return 1;
}

void WinUIController::OnEnable() {
  GameManager* game = GameManager::Instance();
  LevelsConfiguration* levels = LevelsConfiguration::Instance();
  const LevelSO* level = levels ? levels->GetReapitingLevel() : nullptr;
  if (!level) return;  // no level list: nothing to rate
  int stars = StarsFor(game->MovesCount, level->ThreeStars, level->TwoStars);
  const Ref<GameObject>& shown = stars == 3 ? Star3 : stars == 2 ? Star2 : Star1;
  if (shown) shown->SetActive(true);
  // The chimes play over the following moments; the report below does not wait for them.
  StartRoutine(ChimeStars(stars));
  Analytics::Current().LevelFinished(std::to_string(game->Progress.Level), true, static_cast<double>(stars));
}

Routine WinUIController::ChimeStars(int stars) {
  for (int k = 0; k < stars; ++k) {
    // The wait comes before each chime, so three stars sound at about 0.18, 0.36 and 0.54 seconds.
    co_await WaitForSeconds(kChimeDelay);
    GameFeedback::PlayStep(GameSound::WinStar, 2 * k);  // C, E, A: a rising triad of the scale
  }
}

void WinUIController::OnDisable() {
  for (const Ref<GameObject>& star : {Star3, Star2, Star1})
    if (star) star->SetActive(false);
}

}  // namespace vt
