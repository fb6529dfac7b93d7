// The engine context a fuzz program runs its inputs in: made once at start-up, current on its thread.
#pragma once

#include "flow/GameComponents.h"
#include "platform/runtime/EngineContext.h"

namespace vt {

inline void StartFuzzEngine() {
  RegisterGameComponents();
  static EngineContext engine;
  static EngineContext::Scope current(engine);
}

}  // namespace vt
