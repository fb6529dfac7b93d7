// The win panel's star display: one, two or three stars for the level just won, and its analytics report.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace vt {

class WinUIController : public Component {
  VT_COMPONENT(WinUIController)
 public:
  Ref<GameObject> Star1;  // the one-star display
  Ref<GameObject> Star2;  // the two-star display
  Ref<GameObject> Star3;  // the three-star display

  // The stars a level earns with that many moves: 3 up to threeStars, 2 up to twoStars, else 1.
  static int StarsFor(int moves, int threeStars, int twoStars);

  void OnEnable() override;
  void OnDisable() override;
  void ReadFields(FieldReader& fields) override;
  void DumpFields(nlohmann::json& out) const override;

 private:
  static constexpr double kChimeDelay = 0.18;  // between the panel's star chimes, the first after it
  Routine ChimeStars(int stars);               // one chime per star won, each a step higher
};

}  // namespace vt
