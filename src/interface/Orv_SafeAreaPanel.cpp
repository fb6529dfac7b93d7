// The safe-area fit of an interface panel.
#include "interface/Orv_SafeAreaPanel.h"

#include "platform/resources/ComponentRegistry.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace vt {

// Finds the panel's rectangle at creation and sets its anchors to the safe area's fractions of the
// screen.
void Orv_SafeAreaPanel::OnCreate() {
  _rectTransform = Ref<RectTransform>(Owner().GetComponent<RectTransform>());
  ApplySafeArea();
}

void Orv_SafeAreaPanel::ApplySafeArea() {
  RectTransform* rt = _rectTransform.get();
  if (!rt) return;
  const ScreenInfo& screen = Runtime::Current().Screen();
  // Guards the divisions below against a screen without a size.
  if (screen.width <= 0 || screen.height <= 0) return;
  const Rect& safe = screen.safeArea;
  float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
  // On a 1000 by 2000 screen, a safe area at (0, 100) sized 1000 by 1800 gives anchors (0, 0.05)
  // and (1, 0.95).
  rt->SetAnchorMin({safe.x / w, safe.y / h});
  rt->SetAnchorMax({(safe.x + safe.width) / w, (safe.y + safe.height) / h});
}

}  // namespace vt
