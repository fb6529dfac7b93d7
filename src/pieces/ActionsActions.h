// A view of the "Actions" map of an InputActions wrapper: its four actions and its own switches.
#pragma once

namespace vt {

class IActionsActions;
class InputAction;
class InputActionMap;
class InputActions;

class ActionsActions {
 public:
  explicit ActionsActions(InputActions& wrapper) : m_Wrapper(&wrapper) {}

  InputAction& TouchPosition() const;
  InputAction& TouchHold() const;
  InputAction& TouchTap() const;
  InputAction& DEBUG() const;

  InputActionMap& Get() const;
  operator InputActionMap&() const { return Get(); }

  // Switch this map alone.
  void Enable() const;
  void Disable() const;
  bool enabled() const;

  // Detaches the registered receiver (if any) from every phase of the four actions, then attaches the
  // new one (none: nothing).
  void SetCallbacks(IActionsActions* instance) const;

 private:
  InputActions* m_Wrapper;
};

}  // namespace vt
