// Pointer dispatch to buttons: raycast against the graphics in draw order, press, release, click.
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/input/InputState.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace vt {

namespace {
// Turns pointer presses and releases into button clicks. Update reads the input, Press remembers
// the button under the pointer, and Release clicks it only if the same button is still there. The
// remembered button and that button's own pressed_ flag are set and cleared together. Enabled
// systems are kept in a shared list, and only the first one belonging to the running scene handles
// input.
std::vector<EventSystem*>& Registry() {
  static std::vector<EventSystem*> systems;
  return systems;
}
void Forget(EventSystem* e) {
  auto& list = Registry();
  list.erase(std::remove(list.begin(), list.end(), e), list.end());
}
Button* ButtonAbove(Graphic* g) { return g ? g->Owner().GetComponentInParent<Button>() : nullptr; }
}  // namespace

EventSystem* EventSystem::Current() {
  if (!Runtime::Exists()) return nullptr;
  const Scene* scene = &Runtime::Current().GetScene();
  for (EventSystem* e : Registry())
    if (&e->Owner().GetScene() == scene) return e;
  return nullptr;
}

Graphic* EventSystem::RaycastTop(Vec2 screen) {
  std::vector<Graphic*> order = Graphic::InDrawOrder();
  // Walks the draw order backwards, so the graphic drawn last, on top, is tested first.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Graphic* g = *it;
    if (!g->raycastTarget || !CanvasGroup::BlocksRaycastsOf(g->Owner())) continue;
    if (RectTransformUtility::RectangleContainsScreenPoint(*g->GetRectTransform(), screen)) return g;
  }
  return nullptr;
}

bool EventSystem::IsPointerOverInterface() const {
  return IsActiveAndEnabled() && RaycastTop(Runtime::Current().Input().PointerPosition()) != nullptr;
}

void EventSystem::OnEnable() {
  if (std::find(Registry().begin(), Registry().end(), this) == Registry().end()) Registry().push_back(this);
}

void EventSystem::OnDisable() {
  Forget(this);
  if (Button* b = pressed_.get()) b->pressed_ = false;
  pressed_ = nullptr;
}

// The list holds plain pointers, so a system must leave it before its memory goes.
EventSystem::~EventSystem() { Forget(this); }

void EventSystem::Press(Vec2 screen) {
  if (Button* old = pressed_.get()) old->pressed_ = false;
  pressed_ = nullptr;
  Button* b = ButtonAbove(RaycastTop(screen));
  if (b && b->IsInteractable()) {
    b->pressed_ = true;
    pressed_ = b;
  }
}

void EventSystem::Release(Vec2 screen) {
  Button* b = pressed_.get();
  // Cleared before the click, so listeners find no press in progress.
  pressed_ = nullptr;
  if (!b) return;
  b->pressed_ = false;
  if (ButtonAbove(RaycastTop(screen)) == b) b->Click();
}

void EventSystem::Update() {
  if (Current() != this) return;
  const InputState& input = Runtime::Current().Input();
  bool down = input.PointerDown(), up = input.PointerUp();
  Vec2 at = input.PointerPosition();
  // Both edges in one frame: a quick tap when the pointer ends up released, else a release and a new press.
  if (down && up && !input.PointerHeld()) {
    Press(at);
    if (IsActiveAndEnabled()) Release(at);
    return;
  }
  // Release goes first, as a new press would replace the remembered button and lose its click.
  if (up) Release(at);
  // Listeners run by the release may have disabled this system, and a press taken now would
  // outlast the clearing in OnDisable.
  if (down && IsActiveAndEnabled()) Press(at);
  // A button that stops being interactable while held loses its press; becoming interactable again
  // before the release does not bring the click back.
  if (Button* b = pressed_.get(); b && !b->IsInteractable()) {
    b->pressed_ = false;
    pressed_ = nullptr;
  }
}

void EventSystem::DumpFields(nlohmann::json& out) const {
  out["pressed"] = pressed_ ? nlohmann::json(pressed_->Owner().Name()) : nlohmann::json();
}

}  // namespace vt
