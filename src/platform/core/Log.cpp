// The engine log's sink list and the test capture.
#include "platform/core/Log.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/runtime/EngineContext.h"

namespace vt {

namespace {

// Passes each log message to the installed sinks, whose list and id counter are held by the
// current EngineContext. LogCapture is itself a user of that list: it adds a sink when built,
// stores what arrives and removes the sink when destroyed.
struct SinkEntry {
  int id;
  std::shared_ptr<Log::Sink> sink;
};

struct SinkList {
  std::vector<SinkEntry> entries;
  int nextId = 1;
};

SinkList& Sinks() { return EngineContext::Current().Part<SinkList>(); }

}  // namespace

std::string_view ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  // Reached only by a value outside the enumeration.
  return "info";
}

void Log::Write(LogLevel level, std::string_view text) {
  // A copy, so that a sink may add or remove sinks (or log) while it runs.
  std::vector<SinkEntry> snapshot = Sinks().entries;
  // The copied shared_ptr keeps a sink alive even if it removes itself while running; a sink
  // removed midway still gets this message.
  for (const SinkEntry& entry : snapshot) (*entry.sink)(level, text);
}

int Log::AddSink(Sink sink) {
  SinkList& list = Sinks();
  // Ids count up and are not reused, so a stale id cannot remove a later sink.
  int id = list.nextId++;
  list.entries.push_back({id, std::make_shared<Sink>(std::move(sink))});
  return id;
}

void Log::RemoveSink(int id) {
  auto& entries = Sinks().entries;
  std::erase_if(entries, [id](const SinkEntry& e) { return e.id == id; });
}

LogCapture::LogCapture()
    : sink_(Log::AddSink([this](LogLevel level, std::string_view text) {
        // The text is copied because the view may not outlast the call.
        entries_.push_back({level, std::string(text)});
      })) {}

LogCapture::~LogCapture() { Log::RemoveSink(sink_); }

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.level == level && e.text == text; });
}

int LogCapture::Count(LogLevel level) const {
  return static_cast<int>(
      std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.level == level; }));
}

}  // namespace vt
