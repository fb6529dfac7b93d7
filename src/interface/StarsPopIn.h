// The win panel's stars arriving one after another, each with a pop.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/Component.h"

namespace vt {

// Sits on a star display of the win panel; whenever the display is shown, its child images grow from
// nothing one after another (delay, then every interval) with an overshoot. Only the look changes.
class StarsPopIn : public Component {
  VT_COMPONENT(StarsPopIn)
 public:
  float delay = 0.25f;     // after the display is shown (the panel fades in meanwhile)
  float interval = 0.22f;  // between one star and the next
  float time = 0.35f;      // each star's pop

  void OnEnable() override;
  void ReadFields(FieldReader& fields) override;
  void DumpFields(nlohmann::json& out) const override;
};

}  // namespace vt
