// The controls an action-map binding can name and how each reads from the device state.
#include "platform/input/InputControl.h"

#include "platform/core/LowerCase.h"
#include "platform/input/KeyNames.h"

namespace vt {

namespace {

// Turns a control path into a device control and reads that control from an InputState. FromPath
// folds the path to lower case and settles on a kind, with a key name for keyboard paths; Device,
// ValueKind and Read then switch on that kind. Read fills just the fields that suit the kind and
// leaves the others at their defaults. Buttons, touch contact and keys share one helper, so their
// value is exactly 0 or 1.
InputControlReading ReadButton(const ButtonState& button, std::uint64_t activity) {
  InputControlReading r;
  r.value = button.down ? 1.0f : 0.0f;
  r.engaged = button.down;
  r.wentDown = button.wentDown;
  r.activity = activity;
  return r;
}

}  // namespace

std::optional<InputDevice> InputDeviceFromName(std::string_view name) {
  std::string n = LowerCase(name);
  // The brackets go only as a pair: "<Mouse>" becomes "mouse", while "<mouse" keeps its bracket
  // and matches nothing. The size test comes first because front() on an empty string is
  // undefined.
  if (n.size() >= 2 && n.front() == '<' && n.back() == '>') n = n.substr(1, n.size() - 2);
  if (n == "mouse") return InputDevice::Mouse;
  if (n == "touchscreen") return InputDevice::Touchscreen;
  if (n == "keyboard") return InputDevice::Keyboard;
  return std::nullopt;
}

std::optional<InputControl> InputControl::FromPath(std::string_view path) {
  std::string p = LowerCase(path);
  if (p == "<mouse>/position") return InputControl(Kind::MousePosition, "");
  if (p == "<mouse>/leftbutton") return InputControl(Kind::MouseLeftButton, "");
  if (p == "<touchscreen>/primarytouch/position") return InputControl(Kind::TouchPosition, "");
  if (p == "<touchscreen>/primarytouch/press") return InputControl(Kind::TouchPress, "");
  constexpr std::string_view keyboard = "<keyboard>/";
  // The key name is checked and stored after folding, so "<Keyboard>/R" keeps "r", the spelling
  // under which InputState files its keys.
  if (p.starts_with(keyboard) && IsKeyName(std::string_view(p).substr(keyboard.size())))
    return InputControl(Kind::Key, p.substr(keyboard.size()));
  return std::nullopt;
}

std::string_view InputControl::KnownPaths() {
  return "a known control path (<Mouse>/position, <Mouse>/leftButton, <Touchscreen>/primaryTouch/position, "
         "<Touchscreen>/primaryTouch/press or <Keyboard>/ and a key name)";
}

InputDevice InputControl::Device() const {
  switch (kind_) {
    case Kind::MousePosition:
    case Kind::MouseLeftButton:
      return InputDevice::Mouse;
    case Kind::TouchPosition:
    case Kind::TouchPress:
      return InputDevice::Touchscreen;
    case Kind::Key:
      return InputDevice::Keyboard;
  }
  return InputDevice::Keyboard;
}

InputValueKind InputControl::ValueKind() const {
  return kind_ == Kind::MousePosition || kind_ == Kind::TouchPosition ? InputValueKind::Vector2
                                                                      : InputValueKind::Float;
}

InputControlReading InputControl::Read(const InputState& state) const {
  switch (kind_) {
    // engaged stays false here, since a mouse position has no contact that could be held.
    case Kind::MousePosition: {
      InputControlReading r;
      r.vector = state.MousePosition();
      r.activity = state.MouseActivity();
      return r;
    }
    case Kind::TouchPosition: {
      InputControlReading r;
      r.vector = state.TouchPosition();
      r.engaged = state.TouchPressed();
      r.activity = state.TouchActivity();
      return r;
    }
    case Kind::MouseLeftButton:
      return ReadButton(state.MouseButtonState(), state.MouseActivity());
    case Kind::TouchPress:
      return ReadButton(state.TouchState(), state.TouchActivity());
    case Kind::Key: {
      // A key that has not been pressed yet has no entry and reads as released. The activity is 0
      // because InputState stamps only the mouse and the touch.
      const ButtonState* key = state.FindKey(key_);
      return key ? ReadButton(*key, 0) : InputControlReading{};
    }
  }
  return {};
}

}  // namespace vt
