// The receiver of every phase of the "Actions" map's four actions, as SetCallbacks attaches it.
#pragma once

namespace vt {

class InputCallbackContext;

class IActionsActions {
 public:
  virtual ~IActionsActions() = default;
  virtual void OnTouchPosition(const InputCallbackContext& context) = 0;
  virtual void OnTouchHold(const InputCallbackContext& context) = 0;
  virtual void OnTouchTap(const InputCallbackContext& context) = 0;
  virtual void OnDEBUG(const InputCallbackContext& context) = 0;
};

}  // namespace vt
