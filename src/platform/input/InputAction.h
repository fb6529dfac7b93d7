// One live action of an action map: reads its bound controls once per input update and notifies its
// started, performed and cancelled listeners.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/input/InputActionDocument.h"
#include "platform/input/InputCallbackList.h"
#include "platform/input/InputState.h"

namespace vt {

class InputActionMap;

// Behaviour, evaluated by InputActionAsset::Update:
// - Button: a press (value >= 0.5) notifies started then performed; the release notifies cancelled.
// - Value: a change to a non-zero value notifies started (when not yet started) then performed; a change
//   back to zero notifies cancelled.
// - PassThrough: every change notifies performed.
// - With a Tap interaction (any type): press past its press point -> started; release within its duration
//   -> performed; a press lasting the duration -> cancelled at the first update at or past it, and the
//   release that follows does nothing.
// Several bindings combine: for buttons the strongest control drives; for positions a held touch drives,
// else the pointer device used last. A press and release that both fall within one frame count as a
// press followed by a release.
// An action sees changes that happen after it is enabled: a button held while it is enabled starts
// nothing until pressed again. With initialStateCheck, the state at enabling counts as a change, so a
// pointer position is performed on the first update and readable at once.
// Disabling an action in progress notifies cancelled (the action still reads its value), then switches
// it off.
class InputAction {
 public:
  // Only an action map creates actions.
  class Key {
    Key() = default;
    friend class InputActionMap;
  };
  InputAction(Key, InputActionMap& map, InputActionRecord record, std::shared_ptr<const bool> assetAlive);
  InputAction(const InputAction&) = delete;
  InputAction& operator=(const InputAction&) = delete;

  // ---- As authored.
  const std::string& Name() const { return record_.name; }
  const std::string& Id() const { return record_.id; }
  InputActionType Type() const { return record_.actionType; }
  const std::string& ExpectedControlType() const { return record_.expectedControlType; }
  const std::string& Processors() const { return record_.processors; }
  const std::string& Interactions() const { return record_.interactions; }
  bool InitialStateCheck() const { return record_.initialStateCheck; }
  InputValueKind ValueKind() const { return record_.valueKind; }
  const std::optional<TapInteraction>& Tap() const { return tap_; }
  // The map's bindings that feed this action, in document order.
  const std::vector<InputBinding>& Bindings() const { return bindings_; }
  // Whether binding i is live under the asset's binding mask and device list.
  bool IsBindingLive(size_t i) const { return controls_[i].live; }
  InputActionMap& ActionMap() const { return *map_; }

  // ---- Live state.
  bool Enabled() const { return enabled_; }
  InputActionPhase Phase() const { return phase_; }
  // Started or performed and not yet finished (what a Disable would cancel).
  bool InProgress() const { return inProgress_; }
  void Enable();
  void Disable();

  // The value of the bound controls as of the last input update, or of the state at enabling; zero while
  // disabled. float for buttons (1 pressed, 0 released), Vec2 for positions; reading a 2-vector
  // action as float gives its length, a float action as Vec2 gives (value, 0).
  template <class T>
  T ReadValue() const {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, Vec2>, "input values are float or Vec2");
    if constexpr (std::is_same_v<T, float>)
      return ReadFloat();
    else
      return ReadVec2();
  }
  float ReadFloat() const;
  Vec2 ReadVec2() const;

  InputCallbackList started;
  InputCallbackList performed;
  InputCallbackList cancelled;

 private:
  friend class InputActionMap;
  friend class InputActionAsset;

  struct BoundControl {
    InputControl control;
    std::vector<InputProcessor> processors;
    bool live = true;
  };
  struct Reading {
    float value = 0;
    Vec2 vector;
    bool wentDown = false;  // a button control was pressed during the frame
  };
  enum class FireResult { Continue, Interrupted, AssetGone };

  void AddBinding(const InputBindingRecord& record);

  Reading ReadControls(const InputState& state) const;
  void Sample(const InputState& state);
  // Runs the action's behaviour on the last sample. False when a listener destroyed the asset.
  bool Process(double time);
  bool ProcessTap(double time);
  bool ProcessFloat(double time);
  bool ProcessVector(double time);
  // One reported value: started/performed/cancelled according to the type.
  FireResult Report(double time, float value, Vec2 vector);
  FireResult Fire(InputActionPhase phase, bool inProgressAfter, double time, float value, Vec2 vector);
  // Disable that tells whether the asset survived the cancelled listeners.
  bool DisableChecked();

  InputActionMap* map_;
  InputActionRecord record_;
  std::shared_ptr<const bool> assetAlive_;
  std::vector<InputBinding> bindings_;
  std::vector<BoundControl> controls_;
  std::optional<TapInteraction> tap_;

  bool enabled_ = false;
  bool inProgress_ = false;
  InputActionPhase phase_ = InputActionPhase::Disabled;
  unsigned epoch_ = 0;            // bumped by Enable and Disable so a delivery notices it was overtaken
  bool baselinePending_ = false;  // the first sample after enabling sets what counts as unchanged
  bool sampled_ = false;
  Reading previous_, current_;
  double startTime_ = 0;
};

}  // namespace vt
