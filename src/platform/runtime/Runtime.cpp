// The frame order, and the component services that need the running engine.
#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <cassert>

#include "platform/input/InputActionAsset.h"
#include "platform/input/InputState.h"
#include "platform/runtime/EngineContext.h"
#include "platform/services/Trace.h"

namespace vt {

// Runs the engine one frame at a time and hands components the services that need it. Construction
// makes this the context's current runtime and links the scene to the routine scheduler;
// destruction undoes both in a fixed order. Component calls reach the scheduler and tween engine
// through Runtime::Current(), so they need a live runtime.
Runtime::Runtime()
    : routines_(time_),
      tweens_(time_),
      input_(std::make_unique<InputState>()),
      scene_(std::make_unique<Scene>()) {
  // Kept so that the destructor restores the same context, even if another is current by then.
  context_ = &EngineContext::Current();
  previous_ = context_->runtime_;
  context_->runtime_ = this;
  scene_->onComponentStopped = [this](Component& c) { routines_.StopOwnedBy(c); };
  Trace::SetClock([this] { return std::pair<long long, double>(time_.FrameCount(), time_.Time()); });
}

Runtime::~Runtime() {
  tweens_.KillAll();
  scene_.reset();  // runs OnDisable/OnDestroy while the engine is still here
  routines_.StopAll();
  // The clock lambda captures this, so it must go before the runtime does.
  Trace::SetClock(nullptr);
  // Put back last, so hooks run by the scene teardown still find this runtime through Current().
  context_->runtime_ = previous_;
}

Runtime& Runtime::Current() {
  Runtime* runtime = EngineContext::Current().runtime_;
  assert(runtime && "no Runtime: the engine is not running");
  return *runtime;
}

bool Runtime::Exists() { return EngineContext::Exists() && EngineContext::Current().runtime_ != nullptr; }

void Runtime::RegisterActions(InputActionAsset* asset) {
  // A second registration is ignored, so an asset is updated once per frame.
  if (std::find(actionAssets_.begin(), actionAssets_.end(), asset) == actionAssets_.end())
    actionAssets_.push_back(asset);
}

void Runtime::UnregisterActions(InputActionAsset* asset) {
  actionAssets_.erase(std::remove(actionAssets_.begin(), actionAssets_.end(), asset), actionAssets_.end());
}

void Runtime::Step(double dt) {
  time_.Advance(dt);
  if (onBeforeInput) onBeforeInput();
  // An update may register or unregister assets. The copy keeps the loop valid, and the second
  // lookup skips an asset removed by an earlier one.
  auto assets = actionAssets_;
  for (InputActionAsset* asset : assets)
    if (std::find(actionAssets_.begin(), actionAssets_.end(), asset) != actionAssets_.end())
      asset->Update(*input_, time_.RealTime());
  scene_->RunStarts();
  scene_->RunUpdates();
  routines_.ResumeDue();
  tweens_.Advance();
  scene_->RunLateUpdates();
  scene_->FlushDestroyed();
  input_->BeginFrame();  // the edges fed before this frame have been seen; start collecting the next
}

// --- Component services that need the engine ---

RoutineHandle Component::StartRoutine(Routine routine) {
  return Runtime::Current().Routines().Start(*this, std::move(routine));
}

void Component::StopAllRoutines() { Runtime::Current().Routines().StopOwnedBy(*this); }

void Component::Invoke(std::function<void()> action, float delay, bool realTime) {
  auto core = std::make_shared<TweenCore>();
  core->target = Ref<Object>(this);
  // A Ref to a destroyed object reads as null, just like an unset one; this flag records that a
  // target was given.
  core->hasTarget = true;
  core->duration = delay;
  core->realTime = realTime;
  core->onComplete = std::move(action);
  Runtime::Current().Tweens().Add(std::move(core));
}

}  // namespace vt
