// A button: runs its onClick listeners when the event system sees a press and release over it.
// Its document entry may wire calls: "onClick": [{"scene": "GUIManager", "call": "ButtonOnClick"},
// {"object": "Path", "call": "Method"}] (see resources/AuthoredCalls.h); they run first, in list order,
// before listeners added by code.
//
// The pointer finds a button through the graphics with raycastTarget on its object or below it: the
// top-most such graphic under the pointer belongs to the nearest button above it.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/Component.h"
#include "platform/ui/ClickEvent.h"

namespace vt {

class Button : public Component {
  VT_COMPONENT(Button)
 public:
  bool interactable = true;
  ClickEvent onClick;

  // Interactable itself, active and enabled, and every fade group above lets it be.
  bool IsInteractable() const;
  // Held down by the pointer now (for the pressed look).
  bool IsPressed() const { return pressed_; }
  // Calls wired in the document, as listeners of onClick under this key.
  static constexpr const char* kAuthoredKey = "authored";

  // Runs onClick when interactable; returns whether it ran.
  bool Click();

  void OnDisable() override { pressed_ = false; }

  void ReadFields(FieldReader& fields) override;
  void DumpFields(nlohmann::json& out) const override;

 private:
  friend class EventSystem;
  bool pressed_ = false;
};

}  // namespace vt
