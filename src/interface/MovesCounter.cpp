// Keeps the move counter's label in step with the moves made and the current level's limits.
#include "interface/MovesCounter.h"

#include <nlohmann/json.hpp>

#include "flow/GameManager.h"
#include "flow/LevelsConfiguration.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"

namespace vt {

// Builds the move label afresh on each Refresh from the game manager's count and the current
// level's limits, and keeps no state of its own, so there is nothing to read or dump.
void MovesCounter::ReadFields(FieldReader&) {}

void MovesCounter::DumpFields(nlohmann::json&) const {}

std::string MovesCounter::Label(int moves, int threeStars, int twoStars) {
  std::string count = "MOVES " + std::to_string(moves);
  // Reaching a limit still counts as within it: with limits 5 and 8, 5 moves give "MOVES 5/5", 6
  // give "MOVES 6/8" and 9 give "MOVES 9".
  if (moves <= threeStars) return count + "/" + std::to_string(threeStars);
  if (moves <= twoStars) return count + "/" + std::to_string(twoStars);
  return count;
}

void MovesCounter::Refresh() {
  Text* label = Owner().GetComponent<Text>();
  GameManager* game = GameManager::Instance();
  LevelsConfiguration* levels = LevelsConfiguration::Instance();
  const LevelSO* level = levels ? levels->GetReapitingLevel() : nullptr;
  // With any of the three missing, the label keeps its last text.
  if (!label || !game || !level) return;
  std::string text = Label(game->MovesCount, level->ThreeStars, level->TwoStars);
  label->SetText(text);
}

}  // namespace vt
