// Runs the routines of the scene: starts them, resumes those whose wait is over, stops them with their owner.
#pragma once

#include <vector>

#include "platform/routine/Routine.h"
#include "platform/scene/Object.h"

namespace vt {

class Component;
class GameTime;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const GameTime& time) : time_(time) {}
  ~RoutineScheduler();

  // Runs the routine's first step now; keeps it if it did not finish. owner may not be null.
  RoutineHandle Start(Component& owner, Routine routine);
  // Resumes every routine whose wait has ended (the frame's routine phase).
  void ResumeDue();
  void StopOwnedBy(const Component& owner);
  void StopAll();
  size_t Count() const { return running_.size(); }

  const GameTime& Time() const { return time_; }

 private:
  struct Running {
    Routine::Handle handle;
    Ref<Component> owner;
  };
  bool Due(const RoutineWait& w) const;
  // Resumes one step; returns false when the routine has ended.
  bool Step(Running& r);
  void Finish(Running& r, bool resumeWaiters);
  void ResumeWaitersOf(const std::shared_ptr<RoutineState>& state);

  const GameTime& time_;
  std::vector<Running> running_;
  int depth_ = 0;
};

}  // namespace vt
