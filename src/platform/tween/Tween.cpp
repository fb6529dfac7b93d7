// The tween engine and the tween factories.
#include "platform/tween/Tween.h"

#include <algorithm>

#include "platform/runtime/Runtime.h"
#include "platform/scene/GameObject.h"
#include "platform/time/GameTime.h"

namespace vt {

// A tween's state lives in one TweenCore shared by the engine and the returned handle: a factory
// fills it, TweenEngine::Add stamps and stores it, and the handle can still change its easing, id
// and callback. Stopping is only a flag, finished, set by the handle, Kill, KillAll or Advance
// itself; the list shrinks only at the end of Advance. The transform factories read their start
// value in onStart, on the first moving frame, and write the result in apply.
TweenHandle& TweenHandle::SetEase(Ease e) {
  if (core_) {
    core_->ease = e;
    // Advance prefers a curve to the named easing, so a curve left in place would hide the new
    // ease.
    core_->curve.reset();
  }
  return *this;
}
TweenHandle& TweenHandle::SetEase(const AnimationCurve& curve) {
  // Stored as a copy, so the caller's curve need not outlive the tween.
  if (core_) core_->curve = std::make_shared<AnimationCurve>(curve);
  return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
  if (core_) core_->onComplete = std::move(fn);
  return *this;
}
TweenHandle& TweenHandle::SetId(std::string id) {
  if (core_) core_->id = std::move(id);
  return *this;
}
void TweenHandle::Kill() {
  if (core_) core_->finished = true;
}

TweenEngine& TweenEngine::Current() { return Runtime::Current().Tweens(); }

TweenHandle TweenEngine::Add(std::shared_ptr<TweenCore> core) {
  core->createdFrame = time_.FrameCount();
  tweens_.push_back(core);
  return TweenHandle(std::move(core));
}

void TweenEngine::Advance() {
  // Callbacks may add tweens. The count is fixed here, so those wait for a later call, and
  // indexing stays valid when the vector reallocates.
  size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    // A copy rather than a reference into the vector, which a callback's Add could leave dangling.
    std::shared_ptr<TweenCore> tw = tweens_[i];
    if (tw->finished) continue;
    if (tw->hasTarget && !tw->target) {
      tw->finished = true;  // its target is gone
      continue;
    }
    // A tween added in frame 10 is passed over while the count is 10 and first moves in frame 11.
    if (tw->createdFrame >= time_.FrameCount()) continue;  // started this frame
    if (!tw->started) {
      tw->started = true;
      if (tw->onStart) tw->onStart();
    }
    tw->elapsed += tw->realTime ? time_.UnscaledDeltaTime() : time_.DeltaTime();
    // The tolerance absorbs rounding in the summed frame times: 0.4999995 of 0.5 seconds already
    // counts as done.
    bool done = tw->elapsed + GameTime::kEpsilon >= tw->duration;
    // The last step passes exactly 1 however far the frame overshot, and a zero duration is never
    // divided by.
    float t = done || tw->duration <= 0 ? 1.0f : static_cast<float>(tw->elapsed / tw->duration);
    if (tw->apply) tw->apply(tw->curve ? tw->curve->Evaluate(t) : Evaluate(tw->ease, t));
    if (done) {
      tw->finished = true;
      // Checked again because apply may just have destroyed the target.
      if (tw->onComplete && (!tw->hasTarget || tw->target)) {
        // Moved out first, so the callback can set another one through its handle without
        // destroying the function that is running.
        auto fn = std::move(tw->onComplete);
        fn();
      }
    }
  }
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->finished; }),
                tweens_.end());
}

// An empty id matches every tween of the target. Finished ones are not counted, so repeating the
// call at once returns 0, and tweens without a target never match. Removal is left to Advance,
// which keeps this usable from tween callbacks.
int TweenEngine::Kill(const Object* target, std::string_view id) {
  int count = 0;
  for (auto& t : tweens_)
    if (!t->finished && t->hasTarget && t->target.get() == target && (id.empty() || t->id == id)) {
      t->finished = true;
      ++count;
    }
  return count;
}

void TweenEngine::KillAll() {
  for (auto& t : tweens_) t->finished = true;
}

namespace tween {
namespace {
std::shared_ptr<TweenCore> MakeCore(const Object* target, float duration) {
  auto core = std::make_shared<TweenCore>();
  core->target = Ref<Object>(const_cast<Object*>(target));
  // Tells a tween that never had a target from one whose target is gone, as the reference is empty
  // in both cases.
  core->hasTarget = target != nullptr;
  core->duration = duration;
  return core;
}
// The transform is reached through its object, so a destroyed object ends the tween before it is touched.
Transform* TransformOf(const Ref<Object>& target) {
  auto* go = dynamic_cast<GameObject*>(target.get());
  return go ? &go->GetTransform() : nullptr;
}
}  // namespace

TweenHandle Custom(const Object* target, float duration, std::function<void()> onStart,
                   std::function<void(float)> apply) {
  auto core = MakeCore(target, duration);
  core->onStart = std::move(onStart);
  core->apply = std::move(apply);
  return TweenEngine::Current().Add(std::move(core));
}

TweenHandle Move(Transform& t, Vec3 worldTarget, float duration) {
  Ref<Object> owner(&t.Owner());
  // Shared by both lambdas: the first writes the start value, the second reads it on each step.
  auto from = std::make_shared<Vec3>();
  return Custom(
      &t.Owner(), duration,
      [owner, from] {
        if (auto* tr = TransformOf(owner)) *from = tr->Position();
      },
      [owner, from, worldTarget](float k) {
        if (auto* tr = TransformOf(owner)) tr->SetPosition(Lerp(*from, worldTarget, k));
      });
}

TweenHandle Rotate(Transform& t, Vec3 worldEulerTarget, float duration) {
  Ref<Object> owner(&t.Owner());
  auto from = std::make_shared<Quat>();
  Quat to = Quat::Euler(worldEulerTarget);
  return Custom(
      &t.Owner(), duration,
      [owner, from] {
        if (auto* tr = TransformOf(owner)) *from = tr->Rotation();
      },
      [owner, from, to](float k) {
        // An eased value of 1 or more gives the target rotation itself, so a curve rising above 1
        // does not turn past it.
        if (auto* tr = TransformOf(owner)) tr->SetRotation(k >= 1.0f ? to : Slerp(*from, to, k));
      });
}

TweenHandle LocalRotate(Transform& t, Vec3 localEulerTarget, float duration) {
  Ref<Object> owner(&t.Owner());
  auto from = std::make_shared<Quat>();
  Quat to = Quat::Euler(localEulerTarget);
  return Custom(
      &t.Owner(), duration,
      [owner, from] {
        if (auto* tr = TransformOf(owner)) *from = tr->LocalRotation();
      },
      [owner, from, to](float k) {
        if (auto* tr = TransformOf(owner)) tr->SetLocalRotation(k >= 1.0f ? to : Slerp(*from, to, k));
      });
}

TweenHandle Scale(Transform& t, Vec3 target, float duration) {
  Ref<Object> owner(&t.Owner());
  auto from = std::make_shared<Vec3>();
  return Custom(
      &t.Owner(), duration,
      [owner, from] {
        if (auto* tr = TransformOf(owner)) *from = tr->LocalScale();
      },
      [owner, from, target](float k) {
        if (auto* tr = TransformOf(owner)) tr->SetLocalScale(Lerp(*from, target, k));
      });
}

TweenHandle Scale(Transform& t, float uniformTarget, float duration) {
  return Scale(t, Vec3{uniformTarget, uniformTarget, uniformTarget}, duration);
}

TweenHandle Value(const Object& owner, float from, float to, float duration,
                  std::function<void(float)> setter) {
  // From 10 to 20, an eased progress of 0.25 sets 12.5. No onStart is needed, as the start value
  // is given.
  return Custom(&owner, duration, nullptr,
                [from, to, setter = std::move(setter)](float k) { setter(from + (to - from) * k); });
}

TweenHandle DelayedCall(float delay, std::function<void()> fn, bool realTime) {
  // With no target and no apply, the tween merely counts time until onComplete. Even a delay of 0
  // waits for the next frame.
  auto core = MakeCore(nullptr, delay);
  core->onComplete = std::move(fn);
  core->realTime = realTime;
  return TweenEngine::Current().Add(std::move(core));
}

int Kill(const Object& target, std::string_view id) { return TweenEngine::Current().Kill(&target, id); }

}  // namespace tween
}  // namespace vt
