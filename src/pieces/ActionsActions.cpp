// The "Actions" map view: its actions, switches and the callback receiver.
#include "pieces/ActionsActions.h"

#include "pieces/IActionsActions.h"
#include "pieces/InputActions.h"

namespace vt {

// Reaches everything through a pointer to an InputActions wrapper, so a view holds no state of its
// own and the wrapper must outlive it. The switches go through Get, while SetCallbacks keeps its
// receiver and callback ids in the wrapper.
InputAction& ActionsActions::TouchPosition() const { return *m_Wrapper->m_Actions_TouchPosition; }
InputAction& ActionsActions::TouchHold() const { return *m_Wrapper->m_Actions_TouchHold; }
InputAction& ActionsActions::TouchTap() const { return *m_Wrapper->m_Actions_TouchTap; }
InputAction& ActionsActions::DEBUG() const { return *m_Wrapper->m_Actions_DEBUG; }
InputActionMap& ActionsActions::Get() const { return *m_Wrapper->m_Actions; }

void ActionsActions::Enable() const { Get().Enable(); }
void ActionsActions::Disable() const { Get().Disable(); }
bool ActionsActions::enabled() const { return Get().Enabled(); }

void ActionsActions::SetCallbacks(IActionsActions* instance) const {
  InputActions& w = *m_Wrapper;
  // The ids live in the wrapper, so one view can detach what another attached. Without this step
  // the earlier receiver would still be called beside the new one.
  if (w.m_ActionsActionsCallbackInterface) {
    for (auto& [list, id] : w.callbackIds_) list->Remove(id);
    w.callbackIds_.clear();
  }
  w.m_ActionsActionsCallbackInterface = instance;
  if (!instance) return;
  using Handler = void (IActionsActions::*)(const InputCallbackContext&);
  const std::pair<InputAction*, Handler> actions[] = {
      {w.m_Actions_TouchPosition, &IActionsActions::OnTouchPosition},
      {w.m_Actions_TouchHold, &IActionsActions::OnTouchHold},
      {w.m_Actions_TouchTap, &IActionsActions::OnTouchTap},
      {w.m_Actions_DEBUG, &IActionsActions::OnDEBUG},
  };
  // Four actions times three phases give twelve ids. Each callback captures instance as a raw
  // pointer, so the receiver must live until SetCallbacks is called again.
  for (auto [action, handler] : actions) {
    for (InputCallbackList* list : {&action->started, &action->performed, &action->cancelled}) {
      // An init-capture: clang before 16 cannot capture a structured binding (the fuzz build uses clang).
      int id = list->Add([instance, h = handler](const InputCallbackContext& c) { (instance->*h)(c); });
      w.callbackIds_.emplace_back(list, id);
    }
  }
}

}  // namespace vt
