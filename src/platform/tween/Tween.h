// Tweens: timed changes of a value, eased by a named easing or an authored curve, advanced once a frame.
//
// A tween started during a frame first moves in the next frame, takes its start value then, and reaches
// its end value on the first frame at which its duration has passed; then its completion callback runs.
// A tween whose target has been destroyed ends quietly, without its callback.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/AnimationCurve.h"
#include "platform/math/Easing.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "platform/scene/Object.h"

namespace vt {

class GameTime;
class Transform;

struct TweenCore {
  Ref<Object> target;  // none for delayed calls
  bool hasTarget = false;
  std::string id;  // optional label, for stopping a chosen kind of tween
  float duration = 0;
  double elapsed = 0;
  bool realTime = false;  // unaffected by the time scale
  long long createdFrame = 0;
  bool started = false, finished = false;
  Ease ease = Ease::OutQuad;              // the default easing
  std::shared_ptr<AnimationCurve> curve;  // when set, used instead of ease
  std::function<void()> onStart;          // takes the start value
  std::function<void(float)> apply;       // eased progress in [0, 1] (curves may leave it)
  std::function<void()> onComplete;
};

// A started tween; the setters chain and take effect before the tween first moves.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}

  TweenHandle& SetEase(Ease e);
  TweenHandle& SetEase(const AnimationCurve& curve);
  TweenHandle& OnComplete(std::function<void()> fn);
  TweenHandle& SetId(std::string id);

  bool IsActive() const { return core_ && !core_->finished; }
  void Kill();  // stops without the completion callback

 private:
  std::shared_ptr<TweenCore> core_;
};

class TweenEngine {
 public:
  explicit TweenEngine(const GameTime& time) : time_(time) {}

  // The tweens of the runtime in use.
  static TweenEngine& Current();

  TweenHandle Add(std::shared_ptr<TweenCore> core);
  // The frame's tween phase: advance every tween, complete those whose time has come.
  void Advance();
  // Stops every tween of target (or only those with the given id); returns how many. No callbacks run.
  int Kill(const Object* target, std::string_view id = {});
  void KillAll();
  size_t Count() const { return tweens_.size(); }

 private:
  const GameTime& time_;
  std::vector<std::shared_ptr<TweenCore>> tweens_;
};

// Factories; each starts a tween on the current engine. Default easing: quadratic ease-out.
namespace tween {
TweenHandle Move(Transform& t, Vec3 worldTarget, float duration);
TweenHandle Rotate(Transform& t, Vec3 worldEulerTarget, float duration);       // shortest way
TweenHandle LocalRotate(Transform& t, Vec3 localEulerTarget, float duration);  // shortest way
TweenHandle Scale(Transform& t, Vec3 target, float duration);
TweenHandle Scale(Transform& t, float uniformTarget, float duration);
// A plain value through a setter; owner's destruction ends it.
TweenHandle Value(const Object& owner, float from, float to, float duration,
                  std::function<void(float)> setter);
// Any property: onStart takes the start value when the tween first moves, apply gets the eased progress.
TweenHandle Custom(const Object* target, float duration, std::function<void()> onStart,
                   std::function<void(float)> apply);
// Calls fn after delay seconds of game time (or real time).
TweenHandle DelayedCall(float delay, std::function<void()> fn, bool realTime = false);
// Stops every tween on target (all kinds, or only those with id).
int Kill(const Object& target, std::string_view id = {});
}  // namespace tween

}  // namespace vt
