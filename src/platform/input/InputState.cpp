// Device state fed by a back end or a replay: mouse, primary touch and keyboard, with per-frame edges.
#include "platform/input/InputState.h"

#include <cmath>

#include "platform/core/LowerCase.h"

namespace vt {

namespace {

// Records mouse, touch and keyboard input as levels, plus edges that last until BeginFrame clears
// them. The setters drop input that changes nothing, so an edge or a stamp marks a real change.
// Mouse and touch draw their stamps from one shared counter, which lets PointerPosition tell which
// of them changed last.
bool Finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

void ButtonState::Set(bool pressed) {
  if (pressed == down) return;
  down = pressed;
  (pressed ? wentDown : wentUp) = true;
}

void InputState::BeginFrame() {
  for (ButtonState* b : {&mouseButton_, &touch_}) b->wentDown = b->wentUp = false;
  for (auto& [name, key] : keys_) key.wentDown = key.wentUp = false;
}

void InputState::SetMousePosition(Vec2 position) {
  if (!Finite(position) || position == mousePosition_) return;
  mousePosition_ = position;
  mouseActivity_ = ++changes_;
}

void InputState::SetMouseButton(bool down) {
  if (down == mouseButton_.down) return;
  mouseButton_.Set(down);
  mouseActivity_ = ++changes_;
}

void InputState::SetTouch(bool pressed, Vec2 position) {
  // Only the position is replaced, so a press or release that arrives with a bad position still
  // counts.
  if (!Finite(position)) position = touchPosition_;
  if (pressed == touch_.down && position == touchPosition_) return;
  touch_.Set(pressed);
  touchPosition_ = position;
  touchActivity_ = ++changes_;
}

void InputState::SetKey(std::string_view name, bool down) {
  std::string key = LowerCase(name);
  auto it = keys_.find(key);
  if (it == keys_.end()) {
    // Releasing a key that was never pressed creates no entry.
    if (!down) return;
    it = keys_.emplace(std::move(key), ButtonState{}).first;
  }
  it->second.Set(down);
}

void InputState::ReleaseAll() {
  SetMouseButton(false);
  // Passing the current position makes this a pure release, and no stamp is drawn if the touch was
  // already up.
  SetTouch(false, touchPosition_);
  for (auto& [name, key] : keys_) key.Set(false);
}

const ButtonState* InputState::FindKey(std::string_view name) const {
  auto it = keys_.find(LowerCase(name));
  return it == keys_.end() ? nullptr : &it->second;
}

bool InputState::Key(std::string_view name) const {
  const ButtonState* key = FindKey(name);
  return key && key->down;
}

bool InputState::KeyDown(std::string_view name) const {
  const ButtonState* key = FindKey(name);
  return key && key->wentDown;
}

bool InputState::KeyUp(std::string_view name) const {
  const ButtonState* key = FindKey(name);
  return key && key->wentUp;
}

Vec2 InputState::PointerPosition() const {
  // With neither device used both stamps are 0 and the mouse position is taken.
  return touch_.down || touchActivity_ > mouseActivity_ ? touchPosition_ : mousePosition_;
}

}  // namespace vt
