// Showing a settings switch as on or off.
#include "interface/SettingsSwitch.h"

#include <nlohmann/json.hpp>

#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace vt {

// Holds one on/off state and paints it: Show stores the value, then colours the Image on its own
// object and slides the knob, skipping whichever of the two is missing.
void SettingsSwitch::ReadFields(FieldReader& fields) {
  fields.Read("Knob", Knob);
  fields.ReadColor("OnColor", OnColor);
  fields.ReadColor("OffColor", OffColor);
  fields.Read("KnobTravel", KnobTravel);
}

void SettingsSwitch::Show(bool on) {
  on_ = on;
  if (Image* track = Owner().GetComponent<Image>()) track->SetColor(on ? OnColor : OffColor);
  // With KnobTravel at 40 the knob goes to x 40 for on and x -40 for off, both at y 0.
  if (RectTransform* knob = Knob.get()) knob->SetAnchoredPosition({on ? KnobTravel : -KnobTravel, 0});
}

void SettingsSwitch::DumpFields(nlohmann::json& out) const { out["on"] = on_; }

}  // namespace vt
