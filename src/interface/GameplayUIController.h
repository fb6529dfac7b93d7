// The gameplay head-up display: level label, progress bar and the three stars that go out with moves.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace vt {

class Image;
class Text;

class GameplayUIController : public Component {
  VT_COMPONENT(GameplayUIController)
 public:
  Ref<GameObject> Star1;  // never hidden during a level
  Ref<GameObject> Star2;  // hidden once the moves exceed the two-star limit
  Ref<GameObject> Star3;  // hidden once the moves exceed the three-star limit
  Ref<Image> ProgressBar;
  Ref<Text> Level;

  // Listener of "ProgressChange": raises the bar (never lowers it), puts stars out, relabels.
  void UpdateProgress(float progress);
  // Listener of "ResetGui": moves to 0, the bar empties over a second, stars back, relabels.
  void ResetProgress();
  // Moves the bar's fill to value over duration seconds of game time; each call runs on its own.
  Routine ChangeSpeed(float value, float duration);

  // "LEVEL {0}" with the 1-based level number.
  static std::string LevelLabel(int level);

  void OnEnable() override;
  void OnDisable() override;
  void ReadFields(FieldReader& fields) override;
  void DumpFields(nlohmann::json& out) const override;

 private:
  void SetLevelText();
};

}  // namespace vt
