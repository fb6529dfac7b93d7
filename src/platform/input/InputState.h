// Device state fed by a back end or a replay: mouse, primary touch and keyboard, with per-frame edges.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/math/Vector.h"

namespace vt {

// One press-and-release control (a mouse button, the touch contact, a key) with what happened to it since
// the last BeginFrame, so that a press and release that both arrive within one frame are not lost.
struct ButtonState {
  bool down = false;
  bool wentDown = false;  // pressed since the last BeginFrame
  bool wentUp = false;    // released since the last BeginFrame

  void Set(bool pressed);
};

class InputState {
 public:
  // Forgets the edges the frame just stepped has seen, so that those fed from now on reach the next one.
  // The runtime calls it at the end of each step.
  void BeginFrame();

  // ---- Setters used by back ends and replays (positions in pixels, origin bottom-left). A position
  // that is not finite is ignored (the pointer stays where it was): no NaN reaches a drag.
  void SetMousePosition(Vec2 position);
  void SetMouseButton(bool down);
  void SetTouch(bool pressed, Vec2 position);
  // Key names are lower-case ("r", "space", "escape"); other case is folded.
  void SetKey(std::string_view name, bool down);
  // Releases every button and key, e.g. when the window loses focus.
  void ReleaseAll();

  // ---- Levels.
  Vec2 MousePosition() const { return mousePosition_; }
  bool MouseButton() const { return mouseButton_.down; }
  bool TouchPressed() const { return touch_.down; }
  Vec2 TouchPosition() const { return touchPosition_; }
  bool Key(std::string_view name) const;

  // ---- Edges since the last BeginFrame.
  bool KeyDown(std::string_view name) const;
  bool KeyUp(std::string_view name) const;

  // ---- The primary pointer: the left mouse button or the primary touch.
  bool PointerHeld() const { return mouseButton_.down || touch_.down; }
  bool PointerDown() const { return mouseButton_.wentDown || touch_.wentDown; }
  bool PointerUp() const { return mouseButton_.wentUp || touch_.wentUp; }
  // The touch position while a touch is held; otherwise the position of the pointer device used last, so a
  // lifted finger keeps its place until the mouse moves (a touch-only device has a mouse that never moves).
  Vec2 PointerPosition() const;

  // ---- Raw reads for the input action system.
  const ButtonState& MouseButtonState() const { return mouseButton_; }
  const ButtonState& TouchState() const { return touch_; }
  const ButtonState* FindKey(std::string_view name) const;
  // Ordering stamps of the last change of each pointer device (0 = never changed); larger is later.
  std::uint64_t MouseActivity() const { return mouseActivity_; }
  std::uint64_t TouchActivity() const { return touchActivity_; }

 private:
  Vec2 mousePosition_;
  Vec2 touchPosition_;
  ButtonState mouseButton_;
  ButtonState touch_;
  std::map<std::string, ButtonState, std::less<>> keys_;
  std::uint64_t changes_ = 0;
  std::uint64_t mouseActivity_ = 0;
  std::uint64_t touchActivity_ = 0;
};

}  // namespace vt
