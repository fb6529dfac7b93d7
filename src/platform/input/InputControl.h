// The controls an action-map binding can name ("<Mouse>/leftButton", "<Keyboard>/r"...) and how each reads
// from the device state.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/input/InputState.h"
#include "platform/math/Vector.h"

namespace vt {

enum class InputDevice { Mouse, Touchscreen, Keyboard };

// What a control or an action delivers: a button-like float (0 released, 1 pressed) or a 2-vector.
enum class InputValueKind { Float, Vector2 };

// "<Mouse>" -> Mouse (the angle brackets are optional; case does not matter).
std::optional<InputDevice> InputDeviceFromName(std::string_view name);

// One control read at one moment.
struct InputControlReading {
  float value = 0;             // button-like controls
  Vec2 vector;                 // 2-vector controls
  bool engaged = false;        // a button held, or a position whose touch is held
  bool wentDown = false;       // a button pressed since the frame began (possibly released again)
  std::uint64_t activity = 0;  // when the control's device last changed (InputState stamps)
};

class InputControl {
 public:
  enum class Kind { MousePosition, MouseLeftButton, TouchPosition, TouchPress, Key };

  // Parses a control path; case does not matter, as in the authoring tools. Empty when the path names no
  // control this engine knows.
  static std::optional<InputControl> FromPath(std::string_view path);
  // The accepted paths, for error messages.
  static std::string_view KnownPaths();

  Kind ControlKind() const { return kind_; }
  const std::string& Key() const { return key_; }  // lower-case key name for Kind::Key
  InputDevice Device() const;
  InputValueKind ValueKind() const;

  InputControlReading Read(const InputState& state) const;

 private:
  InputControl(Kind kind, std::string key) : kind_(kind), key_(std::move(key)) {}

  Kind kind_;
  std::string key_;
};

}  // namespace vt
