// An engine context current for as long as it lives: what a test fixture makes when it needs a data folder,
// a runtime or services of its own (make it the fixture's first member, so it goes last).
#pragma once

#include <utility>

#include "platform/runtime/EngineContext.h"

namespace vt::test {

class TestEngine {
 public:
  explicit TestEngine(EngineSetup setup = {}) : context_(std::move(setup)), scope_(context_) {}

  EngineContext& Context() { return context_; }

 private:
  EngineContext context_;
  EngineContext::Scope scope_;
};

}  // namespace vt::test
