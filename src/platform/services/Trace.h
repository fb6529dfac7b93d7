// The structured trace: one compact JSON object a line, each starting with "frame", "t" and "kind".
#pragma once

#include <functional>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vt {

class EventBus;

class Trace {
 public:
  using Record = nlohmann::ordered_json;
  // Returns the current frame number and game time in seconds.
  using Clock = std::function<std::pair<long long, double>()>;

  // Writes to a stream the caller keeps alive until Close (or the next Open); null closes.
  static void Open(std::ostream* out);
  // Creates or truncates the file ("-" is standard output). False when it cannot be opened; the
  // trace is then closed.
  static bool OpenFile(const std::string& path);
  // Flushes and lets go of the stream or file.
  static void Close();
  // True while a stream, a file or a callback receives records; callers may skip building fields
  // when it is false.
  static bool Enabled();

  // Empty restores the default clock, which reads frame 0 at time 0.
  static void SetClock(Clock clock);

  // Writes {"frame": F, "t": T, "kind": kind, ...fields} keeping the fields' order. `fields` is a JSON
  // object (null for none); a field named "frame", "t" or "kind" replaces the header's value.
  static void Emit(std::string_view kind, Record fields = nullptr);

  // Every record as it is emitted, besides the stream. Returns an id for RemoveCallback.
  static int AddCallback(std::function<void(const Record&)> callback);
  static void RemoveCallback(int id);

  // Sends every broadcast of `bus` as an "event" record ("name", "args") and every log entry as a
  // "log" record ("level", "text"). Replaces the bus's broadcast observer.
  static void ConnectEventsAndLog(EventBus& bus);
  static void DisconnectEventsAndLog(EventBus& bus);

  // Records every record emitted while it lives (for tests).
  class Capture {
   public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    const std::vector<Record>& Records() const { return records_; }
    std::vector<Record> OfKind(std::string_view kind) const;
    void Clear() { records_.clear(); }

   private:
    std::vector<Record> records_;
    int callback_;
  };
};

}  // namespace vt
