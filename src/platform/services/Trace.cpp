// The trace's stream, clock and callbacks, and its connection to the event bus and the log.
#include "platform/services/Trace.h"

#include <fstream>
#include <iostream>
#include <memory>

#include "platform/core/JsonNumber.h"
#include "platform/core/Log.h"
#include "platform/events/EventBus.h"
#include "platform/runtime/EngineContext.h"

namespace vt {

namespace {

// Emit builds each record once, writes it as a line to the open stream and then hands it to the
// callbacks. Stream, clock, callbacks and log sink sit in a TraceState reached through the current
// engine context, so calls made under another context do not see them. Once connected, bus
// broadcasts and log entries enter through the same Emit, and Capture is simply a callback that
// stores what it gets.
struct CallbackEntry {
  int id;
  // Shared, so that Emit's copy of the list keeps a function alive even if it removes its own
  // entry while running.
  std::shared_ptr<std::function<void(const Trace::Record&)>> callback;
};

struct TraceState {
  std::ostream* out = nullptr;
  // Set only when the trace opened the file itself; out then points into it, so out is cleared
  // before the file is released.
  std::unique_ptr<std::ofstream> file;
  Trace::Clock clock;
  std::vector<CallbackEntry> callbacks;
  int nextCallbackId = 1;
  // 0 means that no log sink is connected.
  int logSink = 0;
  ~TraceState() {
    // Members are destroyed after this body, so an owned file is still open here; a caller's
    // stream must still exist too.
    if (out) out->flush();
  }
};

TraceState& State() { return EngineContext::Current().Part<TraceState>(); }

}  // namespace

void Trace::Open(std::ostream* out) {
  Close();
  State().out = out;
}

bool Trace::OpenFile(const std::string& path) {
  Close();
  if (path == "-") {
    State().out = &std::cout;
    return true;
  }
  auto file = std::make_unique<std::ofstream>(path, std::ios::out | std::ios::trunc | std::ios::binary);
  if (!*file) return false;
  State().file = std::move(file);
  State().out = State().file.get();
  return true;
}

void Trace::Close() {
  TraceState& state = State();
  if (state.out) state.out->flush();
  state.out = nullptr;
  state.file.reset();
}

bool Trace::Enabled() {
  const TraceState& state = State();
  return state.out != nullptr || !state.callbacks.empty();
}

void Trace::SetClock(Clock clock) { State().clock = std::move(clock); }

void Trace::Emit(std::string_view kind, Record fields) {
  if (!Enabled()) return;
  TraceState& state = State();
  auto [frame, time] = state.clock ? state.clock() : std::pair<long long, double>{0, 0.0};

  Record record = Record::object();
  // The header goes in first because the record keeps insertion order. A field of the same name
  // then overwrites the value in place: a "frame" field of 7 still leads the line.
  record["frame"] = frame;
  record["t"] = JsonNumber(time);
  record["kind"] = kind;
  if (fields.is_object()) {
    for (auto& [key, value] : fields.items()) record[key] = std::move(value);
  }

  // Invalid UTF-8 in a text is written as the replacement character instead of throwing, and the
  // indent of -1 keeps the record on one line.
  if (state.out) *state.out << record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  // A copy, so that a callback may remove itself (a Capture ending) while it runs.
  std::vector<CallbackEntry> callbacks = state.callbacks;
  // A callback added during this loop gets its first record with the next Emit.
  for (const CallbackEntry& entry : callbacks) (*entry.callback)(record);
}

int Trace::AddCallback(std::function<void(const Record&)> callback) {
  TraceState& state = State();
  int id = state.nextCallbackId++;
  state.callbacks.push_back({id, std::make_shared<std::function<void(const Record&)>>(std::move(callback))});
  return id;
}

void Trace::RemoveCallback(int id) {
  std::erase_if(State().callbacks, [id](const CallbackEntry& e) { return e.id == id; });
}

void Trace::ConnectEventsAndLog(EventBus& bus) {
  bus.SetBroadcastObserver([](std::string_view name, const nlohmann::json& args) {
    Emit("event", {{"name", name}, {"args", Record(args)}});
  });
  TraceState& state = State();
  // Connecting again replaces the bus observer but adds no second sink, which would trace each log
  // entry twice.
  if (state.logSink == 0) {
    state.logSink = Log::AddSink([](LogLevel level, std::string_view text) {
      Emit("log", {{"level", ToString(level)}, {"text", text}});
    });
  }
}

void Trace::DisconnectEventsAndLog(EventBus& bus) {
  bus.SetBroadcastObserver(nullptr);
  TraceState& state = State();
  if (state.logSink != 0) Log::RemoveSink(state.logSink);
  state.logSink = 0;
}

// The callback holds this object's address, so a Capture must stay where it is, and it must end
// under the context it began in for its id to be found.
Trace::Capture::Capture() : callback_(AddCallback([this](const Record& r) { records_.push_back(r); })) {}

Trace::Capture::~Capture() { RemoveCallback(callback_); }

std::vector<Trace::Record> Trace::Capture::OfKind(std::string_view kind) const {
  std::vector<Record> found;
  for (const Record& r : records_) {
    if (r.value("kind", "") == kind) found.push_back(r);
  }
  return found;
}

}  // namespace vt
