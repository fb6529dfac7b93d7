// The routine scheduler and the awaitables' bookkeeping.
#include "platform/routine/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/time/GameTime.h"

namespace vt {
namespace {
// The scheduler whose routine is being stepped; awaitables read the clock through it.
thread_local RoutineScheduler* g_stepping = nullptr;

// Records in the promise what the suspending routine waits for; Due reads it later. Suspending at
// game time 2.0 with 0.3 seconds gives until = 2.3. The clock comes from the scheduler in Step, so
// outside a step frame and until keep their earlier values.
void SetWait(Routine::Handle h, RoutineWait::Kind kind, double seconds, std::shared_ptr<RoutineState> other) {
  RoutineWait& w = h.promise().wait;
  w.kind = kind;
  w.other = std::move(other);
  if (g_stepping) {
    const GameTime& t = g_stepping->Time();
    w.frame = t.FrameCount();
    w.until = (kind == RoutineWait::Kind::RealTime ? t.RealTime() : t.Time()) + seconds;
  }
}
}  // namespace

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  SetWait(h, RoutineWait::Kind::NextFrame, 0, {});
}
void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
  SetWait(h, RoutineWait::Kind::GameTime, seconds, {});
}
void WaitForRealSeconds::await_suspend(Routine::Handle h) const noexcept {
  SetWait(h, RoutineWait::Kind::RealTime, seconds, {});
}
// Reached only when the routine awaited has not ended, since await_ready lets finished and empty
// handles pass. The wait shares the state, which outlives the awaited coroutine's frame.
void RoutineHandle::await_suspend(Routine::Handle h) const noexcept {
  SetWait(h, RoutineWait::Kind::Routine, 0, state_);
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

bool RoutineScheduler::Step(Running& r) {
  // Steps nest: a routine may start another, or its end may resume waiters, so the previous
  // scheduler is put back afterwards.
  RoutineScheduler* outer = g_stepping;
  g_stepping = this;
  ++depth_;
  r.handle.resume();
  --depth_;
  g_stepping = outer;
  // An exception that escaped the routine is logged and counts as its end, so it never reaches the
  // frame loop and waiters still go on.
  if (auto error = r.handle.promise().error) {
    r.handle.promise().error = nullptr;
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      Log::Error(std::string("A routine failed: ") + e.what());
    } catch (...) {
      Log::Error("A routine failed");
    }
    return false;
  }
  return !r.handle.done();
}

void RoutineScheduler::Finish(Running& r, bool resumeWaiters) {
  if (!r.handle) return;
  // The state is copied out first because destroy() frees the promise holding it. The handle is
  // cleared and done set before waiters resume: they may start routines that grow running_, after
  // which r must not be touched.
  auto state = r.handle.promise().state;
  r.handle.destroy();
  r.handle = {};
  state->done = true;
  if (resumeWaiters) ResumeWaitersOf(state);
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  Running r{routine.Release(), Ref<Component>(&owner)};
  if (!r.handle) return {};
  auto state = r.handle.promise().state;
  // Refused only when both tests fail, so a disabled component on an active object can still start
  // routines. This matches ResumeDue, which looks at the object's activity alone.
  if (!owner.IsActiveAndEnabled() && !owner.Owner().ActiveInHierarchy()) {
    // Like a routine started on an inactive object: it never runs.
    r.handle.destroy();
    state->done = true;
    return RoutineHandle(state);
  }
  // The first step runs before the routine is in running_; one that ends at once is never added.
  if (Step(r)) {
    running_.push_back(r);
  } else {
    Finish(r, true);
  }
  return RoutineHandle(state);
}

bool RoutineScheduler::Due(const RoutineWait& w) const {
  // Even a zero-second wait lasts a frame: suspended in frame 10, it is due in frame 11 at the
  // earliest.
  if (time_.FrameCount() <= w.frame) return false;
  switch (w.kind) {
    case RoutineWait::Kind::NextFrame:
      return true;
    case RoutineWait::Kind::GameTime:
      return time_.Time() + GameTime::kEpsilon >= w.until;
    case RoutineWait::Kind::RealTime:
      return time_.RealTime() + GameTime::kEpsilon >= w.until;
    case RoutineWait::Kind::Routine:
      return !w.other || w.other->done;
  }
  return true;
}

void RoutineScheduler::ResumeDue() {
  // Routines started during this pass have run their first step already and wait for a later frame.
  size_t n = running_.size();
  // The size is tested again on each turn because a step may call StopAll and empty the vector.
  for (size_t i = 0; i < n && i < running_.size(); ++i) {
    Running& r = running_[i];
    if (!r.handle) continue;
    Component* owner = r.owner.get();
    if (!owner || !owner->Owner().ActiveInHierarchy()) {
      // Deactivating the owner's object ends its routines for good rather than pausing them. Their
      // waiters are not resumed here but find done set when Due next checks them.
      Finish(running_[i], false);
      continue;
    }
    if (!Due(r.handle.promise().wait)) continue;
    // Stepped through a copy, since a routine started inside the step can reallocate running_ and
    // leave r dangling.
    Running copy = r;
    bool goesOn = Step(copy);
    if (!goesOn) {
      // The vector may have grown while stepping; find the entry again by its handle.
      auto it = std::find_if(running_.begin(), running_.end(),
                             [&](const Running& x) { return x.handle == copy.handle; });
      if (it != running_.end()) Finish(*it, true);
    }
  }
  // Ended entries keep their slot with an empty handle until here, so indices stay valid during
  // the pass.
  running_.erase(std::remove_if(running_.begin(), running_.end(), [](const Running& r) { return !r.handle; }),
                 running_.end());
}

void RoutineScheduler::ResumeWaitersOf(const std::shared_ptr<RoutineState>& state) {
  // A routine waiting for one that has just ended goes on in the same frame.
  for (size_t i = 0; i < running_.size(); ++i) {
    if (!running_[i].handle) continue;
    const RoutineWait& w = running_[i].handle.promise().wait;
    // Due is bypassed, so no later frame is needed. Chains unwind at once: if A waits for B and B
    // for C, the end of C resumes B, and if B then ends, A too.
    if (w.kind != RoutineWait::Kind::Routine || w.other != state) continue;
    Component* owner = running_[i].owner.get();
    if (!owner || !owner->Owner().ActiveInHierarchy()) continue;
    Running copy = running_[i];
    if (!Step(copy)) {
      auto it = std::find_if(running_.begin(), running_.end(),
                             [&](const Running& x) { return x.handle == copy.handle; });
      if (it != running_.end()) Finish(*it, true);
    }
  }
}

void RoutineScheduler::StopOwnedBy(const Component& owner) {
  // Waiters are not resumed, as their steps could grow running_ and break this loop. Emptied
  // entries still count in Count() until ResumeDue erases them.
  for (auto& r : running_)
    if (r.handle && r.owner.Unchecked() == &owner) Finish(r, false);
}

void RoutineScheduler::StopAll() {
  for (auto& r : running_)
    if (r.handle) {
      // Marked done so that handles kept elsewhere do not report a destroyed routine as running.
      auto state = r.handle.promise().state;
      r.handle.destroy();
      r.handle = {};
      state->done = true;
    }
  running_.clear();
}

}  // namespace vt
