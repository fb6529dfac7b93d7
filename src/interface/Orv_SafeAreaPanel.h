// Fits an interface panel into the device's safe area once, when it first becomes active.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace vt {

class RectTransform;

class Orv_SafeAreaPanel : public Component {
  VT_COMPONENT(Orv_SafeAreaPanel)
 public:
  void OnCreate() override;

 private:
  // Anchors the panel to the safe area's share of the screen; the offsets stay as they are.
  void ApplySafeArea();

  Ref<RectTransform> _rectTransform;
};

}  // namespace vt
