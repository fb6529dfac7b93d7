// Routines: C++20 coroutines owned by a component, resumed once per frame after the updates.
//
//   Routine Blink(GameObject* go) {
//     co_await WaitForSeconds(0.3f);   // game time
//     co_await NextFrame();
//     co_await child;                  // a RoutineHandle: waits until that routine has ended
//   }
//   RoutineHandle h = component->StartRoutine(Blink(go));  // first step runs inside the call
#pragma once

#include <exception>
#include <memory>

#include "platform/routine/Coroutine.h"

namespace vt {

class RoutineScheduler;

// Shared between a running routine and the handles to it.
struct RoutineState {
  bool done = false;
};

// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { NextFrame, GameTime, RealTime, Routine } kind = Kind::NextFrame;
  long long frame = 0;  // the frame it suspended in; every wait lasts at least until the next frame
  double until = 0;     // for the time waits
  std::shared_ptr<RoutineState> other;  // for Kind::Routine
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();
    std::exception_ptr error;

    Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = co::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = o.handle_;
      o.handle_ = {};
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() { Reset(); }

  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }
  explicit operator bool() const { return static_cast<bool>(handle_); }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// A handle to a started routine; awaiting it waits until that routine has ended (or was stopped).
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
  bool Done() const { return !state_ || state_->done; }
  const std::shared_ptr<RoutineState>& State() const { return state_; }

  bool await_ready() const noexcept { return Done(); }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}

 private:
  std::shared_ptr<RoutineState> state_;
};

// Awaitables.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitForSeconds {
  explicit WaitForSeconds(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitForRealSeconds {
  explicit WaitForRealSeconds(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

}  // namespace vt
