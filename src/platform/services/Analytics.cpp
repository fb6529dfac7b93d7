// The analytics entry points: tracing every report and choosing the current implementation.
#include "platform/services/Analytics.h"

#include "platform/core/JsonNumber.h"
#include "platform/runtime/EngineContext.h"
#include "platform/services/Trace.h"

namespace vt {

// Each report is offered to the trace first and then passed to the implementation's own Send
// method, whether or not a trace is listening.
void Analytics::LevelStarted(std::string level) {
  Trace::Emit("analytics", {{"report", "level_started"}, {"level", level}});
  SendLevelStarted(level);
}

void Analytics::LevelFinished(std::string level, bool completed, double score) {
  // Saves building the fields and converting the score when nothing receives records; the report
  // is sent either way.
  if (Trace::Enabled()) {
    Trace::Emit("analytics", {{"report", "level_finished"},
                              {"level", level},
                              {"completed", completed},
                              {"score", Trace::Record(JsonNumber(score))}});
  }
  SendLevelFinished(level, completed, score);
}

Analytics& Analytics::Current() { return EngineContext::Current().GetAnalytics(); }

}  // namespace vt
