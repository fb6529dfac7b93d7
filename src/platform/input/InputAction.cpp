// One live action of an action map: reads its bound controls and notifies its listeners.
#include "platform/input/InputAction.h"

#include <cmath>

#include "platform/input/InputActionAsset.h"
#include "platform/input/InputActionMap.h"

namespace vt {

namespace {

// Turns the state of an action's bound controls into listener calls in two steps: Sample keeps the
// previous and current readings, then Process compares them and fires what the change means,
// through Report or the tap interaction. Enable takes the baseline for the first comparison, and
// Disable cancels what is in progress. Listeners may disable the action or destroy the whole asset
// while they run, so Fire reports whether its caller may go on; after AssetGone no member may be
// touched.
constexpr float kButtonPressPoint = 0.5f;

}  // namespace

InputAction::InputAction(Key, InputActionMap& map, InputActionRecord record,
                         std::shared_ptr<const bool> assetAlive)
    : map_(&map), record_(std::move(record)), assetAlive_(std::move(assetAlive)), tap_(record_.tap) {}

// Both lists grow together and share indices; the asset matches its mask against bindings_[i] to
// set controls_[i].live.
void InputAction::AddBinding(const InputBindingRecord& record) {
  bindings_.push_back(record.binding);
  controls_.push_back({record.control, record.processorList, true});
}

// ---- Reading --------------------------------------------------------------------------------------------

InputAction::Reading InputAction::ReadControls(const InputState& state) const {
  Reading r;
  if (record_.valueKind == InputValueKind::Float) {
    for (const BoundControl& b : controls_) {
      if (!b.live) continue;
      InputControlReading c = b.control.Read(state);
      float v = c.value;
      for (const InputProcessor& p : b.processors) v = p.Apply(v);
      // The value farthest from zero wins with its sign, so -0.8 beats 0.5, and a tie keeps the
      // earlier binding. A press is noted even from a control that loses.
      if (std::fabs(v) > std::fabs(r.value)) r.value = v;
      r.wentDown = r.wentDown || c.wentDown;
    }
    // Runs once on the winning value, after the binding's own processors, and also on 0 when no
    // control is live.
    for (const InputProcessor& p : record_.processorList) r.value = p.Apply(r.value);
    return r;
  }
  const BoundControl* best = nullptr;
  InputControlReading bestReading;
  for (const BoundControl& b : controls_) {
    if (!b.live) continue;
    InputControlReading c = b.control.Read(state);
    // An engaged control beats one that is not, whatever their activity; between equals the higher
    // activity wins, and a tie keeps the earlier binding. Raw readings are compared, and only the
    // winner is processed.
    bool better = !best || (c.engaged && !bestReading.engaged) ||
                  (c.engaged == bestReading.engaged && c.activity > bestReading.activity);
    if (better) best = &b, bestReading = c;
  }
  if (best) {
    r.vector = bestReading.vector;
    for (const InputProcessor& p : best->processors) r.vector = p.Apply(r.vector);
  }
  for (const InputProcessor& p : record_.processorList) r.vector = p.Apply(r.vector);
  return r;
}

float InputAction::ReadFloat() const {
  if (!enabled_) return 0;
  return record_.valueKind == InputValueKind::Float ? current_.value : current_.vector.Length();
}

Vec2 InputAction::ReadVec2() const {
  if (!enabled_) return {};
  return record_.valueKind == InputValueKind::Vector2 ? current_.vector : Vec2{current_.value, 0};
}

// ---- Enabling -------------------------------------------------------------------------------------------

void InputAction::Enable() {
  if (enabled_) return;
  enabled_ = true;
  ++epoch_;
  phase_ = InputActionPhase::Waiting;
  inProgress_ = false;
  if (tap_) tap_->Reset();
  // Process skips an action without a sample, so one enabled by a listener in the middle of an
  // update waits for the next.
  sampled_ = false;
  baselinePending_ = true;
  // A button already held is read as held here, so the first Sample finds no change and nothing
  // starts.
  current_ = ReadControls(map_->Asset().LastState());
  current_.wentDown = false;
}

void InputAction::Disable() { DisableChecked(); }

bool InputAction::DisableChecked() {
  if (!enabled_) return true;
  if (inProgress_) {
    if (tap_) tap_->Reset();
    // Fired while enabled_ is still true so listeners can read the value. Fire clears inProgress_
    // first, so a listener that calls Disable again causes no second cancelled.
    FireResult r =
        Fire(InputActionPhase::Cancelled, false, map_->Asset().LastTime(), current_.value, current_.vector);
    if (r == FireResult::AssetGone) return false;
    if (!enabled_) return true;  // a listener switched it off already
  }
  enabled_ = false;
  ++epoch_;
  phase_ = InputActionPhase::Disabled;
  inProgress_ = false;
  if (tap_) tap_->Reset();
  sampled_ = false;
  previous_ = current_ = Reading{};
  return true;
}

// ---- Per-frame behaviour --------------------------------------------------------------------------------

void InputAction::Sample(const InputState& state) {
  Reading now = ReadControls(state);
  if (baselinePending_) {
    baselinePending_ = false;
    // A zero baseline makes a pointer resting at (100, 50) count as a change; otherwise the
    // reading from Enable is the baseline.
    previous_ = record_.initialStateCheck ? Reading{} : current_;
  } else {
    previous_ = current_;
  }
  current_ = now;
  sampled_ = true;
}

bool InputAction::Process(double time) {
  if (!enabled_ || !sampled_) return true;
  // Cleared before listeners run, so one sample is acted on at most once.
  sampled_ = false;
  if (tap_) return ProcessTap(time);
  return record_.valueKind == InputValueKind::Float ? ProcessFloat(time) : ProcessVector(time);
}

InputAction::FireResult InputAction::Fire(InputActionPhase phase, bool inProgressAfter, double time,
                                          float value, Vec2 vector) {
  // Set before the call so listeners see the new phase, and a Disable from one of them knows
  // whether there is anything left to cancel.
  phase_ = phase;
  inProgress_ = inProgressAfter;
  const unsigned epoch = epoch_;
  // This local copy outlives the action. It must be tested before epoch_, which is gone if a
  // listener destroyed the asset.
  std::shared_ptr<const bool> alive = assetAlive_;
  InputCallbackList& list = phase == InputActionPhase::Started     ? started
                            : phase == InputActionPhase::Performed ? performed
                                                                   : cancelled;
  list.Invoke(InputCallbackContext(*this, phase, time, startTime_, value, vector));
  if (!*alive) return FireResult::AssetGone;
  return epoch_ == epoch ? FireResult::Continue : FireResult::Interrupted;
}

InputAction::FireResult InputAction::Report(double time, float value, Vec2 vector) {
  const bool actuated = record_.valueKind == InputValueKind::Float ? value != 0 : vector != Vec2{};
  FireResult r = FireResult::Continue;
  switch (record_.actionType) {
    case InputActionType::PassThrough:
      // A pass-through action stays in progress from its first report until it is disabled, even
      // at zero, so startTime_ keeps the time of that first report.
      if (!inProgress_) startTime_ = time;
      return Fire(InputActionPhase::Performed, true, time, value, vector);
    case InputActionType::Button:
      // While the button is held, further reports fall through to the release test, so one press
      // performs once.
      if (actuated && !inProgress_) {
        startTime_ = time;
        r = Fire(InputActionPhase::Started, true, time, value, vector);
        if (r != FireResult::Continue) return r;
        return Fire(InputActionPhase::Performed, true, time, value, vector);
      }
      break;
    case InputActionType::Value:
      if (actuated) {
        if (!inProgress_) {
          startTime_ = time;
          r = Fire(InputActionPhase::Started, true, time, value, vector);
          if (r != FireResult::Continue) return r;
        }
        return Fire(InputActionPhase::Performed, true, time, value, vector);
      }
      break;
  }
  if (!actuated && inProgress_) {
    r = Fire(InputActionPhase::Cancelled, false, time, value, vector);
    // Cancelled lasts only while its listeners run. If one of them disabled or re-enabled the
    // action, the phase set there is kept.
    if (r == FireResult::Continue) phase_ = InputActionPhase::Waiting;
  }
  return r;
}

bool InputAction::ProcessFloat(double time) {
  const bool button = record_.actionType == InputActionType::Button;
  auto pressed = [](float v) { return std::fabs(v) >= kButtonPressPoint; };
  const bool was = pressed(previous_.value), is = pressed(current_.value);
  // A press released within the frame reports full actuation, then the value at the end of the frame.
  std::vector<float> reports;
  if (!was && !is && current_.wentDown)
    reports = {1.0f, current_.value};
  else if (button ? was != is : previous_.value != current_.value)
    reports = {current_.value};
  for (float v : reports) {
    if (button && !pressed(v)) v = 0;  // below the press point a button counts as released
    FireResult r = Report(time, v, Vec2{});
    if (r == FireResult::AssetGone) return false;
    // The action was disabled or re-enabled by a listener, so the remaining report no longer
    // applies; the asset still exists, hence true.
    if (r == FireResult::Interrupted) return true;
  }
  return true;
}

bool InputAction::ProcessVector(double time) {
  if (previous_.vector == current_.vector) return true;
  return Report(time, 0, current_.vector) != FireResult::AssetGone;
}

bool InputAction::ProcessTap(double time) {
  auto fire = [&](TapInteraction::Event e, float value) {
    switch (e) {
      case TapInteraction::Event::None:
        return FireResult::Continue;
      case TapInteraction::Event::Started:
        startTime_ = time;
        return Fire(InputActionPhase::Started, true, time, value, Vec2{});
      case TapInteraction::Event::Performed:
      case TapInteraction::Event::Cancelled: {
        InputActionPhase phase =
            e == TapInteraction::Event::Performed ? InputActionPhase::Performed : InputActionPhase::Cancelled;
        // Performed ends a tap, so nothing stays in progress, unlike in Report, where performed
        // lasts until the release.
        FireResult r = Fire(phase, false, time, value, Vec2{});
        if (r == FireResult::Continue) phase_ = InputActionPhase::Waiting;
        return r;
      }
    }
    return FireResult::Continue;
  };
  // Time is checked before the controls, so a press that has lasted too long can be cancelled
  // before a release in the same update is considered.
  FireResult r = fire(tap_->Tick(time), current_.value);
  // After an interruption the tap has been reset by Enable or Disable, so this sample must not
  // feed it.
  if (r != FireResult::Continue) return r != FireResult::AssetGone;

  const float point = tap_->PressPoint();
  auto pressed = [&](float v) { return std::fabs(v) >= point; };
  const bool was = pressed(previous_.value), is = pressed(current_.value);
  if (!was && is) {
    r = fire(tap_->Press(time), current_.value);
  } else if (was && !is) {
    r = fire(tap_->Release(time), current_.value);
  } else if (!was && !is && current_.wentDown) {
    // Both halves of a press within one frame get the same time. The release is left out if a
    // started listener interrupted.
    r = fire(tap_->Press(time), 1.0f);
    if (r == FireResult::Continue) r = fire(tap_->Release(time), current_.value);
  }
  return r != FireResult::AssetGone;
}

}  // namespace vt
