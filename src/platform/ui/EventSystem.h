// The interface event dispatcher: turns the pointer's presses and releases into button clicks.
//
// Each frame, while enabled, the first enabled event system of the scene reads the runtime's pointer:
// a press picks the top-most raycast-target graphic under it (highest canvas sortingOrder, then last
// in hierarchy order; graphics under a fade group that does not block raycasts are passed over) and
// presses the nearest button above that graphic when the button is interactable; a release over the
// same button clicks it. Disabling the event system drops a press in progress and takes no more input.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "platform/math/Vector.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace vt {

class Button;
class Graphic;

class EventSystem : public Component {
  VT_COMPONENT(EventSystem)
 public:
  // The first enabled event system of the running scene, or null.
  static EventSystem* Current();
  // The top-most raycast target under a screen point, or null. Valid within the call.
  static Graphic* RaycastTop(Vec2 screen);
  // True when the pointer is over a raycast target (the interface would take a press there).
  bool IsPointerOverInterface() const;
  // The button held down by the pointer, or null.
  Button* PressedButton() const { return pressed_.get(); }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  ~EventSystem() override;

  void DumpFields(nlohmann::json& out) const override;

 private:
  void Press(Vec2 screen);
  void Release(Vec2 screen);

  Ref<Button> pressed_;
};

}  // namespace vt
