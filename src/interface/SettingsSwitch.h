// One switch of the settings screen: a track that is coloured when on and a knob that sits at its right
// end when on, at its left end when off. The switch's button is on the same object.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "platform/math/Vector.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace vt {

class RectTransform;

class SettingsSwitch : public Component {
  VT_COMPONENT(SettingsSwitch)
 public:
  Ref<RectTransform> Knob;
  Vec4 OnColor{0.45f, 0.78f, 0.42f, 1};
  Vec4 OffColor{0.78f, 0.72f, 0.68f, 1};
  float KnobTravel = 40;  // the knob's distance from the track's centre, in interface units

  void Show(bool on);
  bool On() const { return on_; }

  void ReadFields(FieldReader& fields) override;
  void DumpFields(nlohmann::json& out) const override;

 private:
  bool on_ = false;
};

}  // namespace vt
