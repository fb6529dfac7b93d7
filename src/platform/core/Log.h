// The engine log: three levels, delivered to the sinks the app or a test installs (none prints by default).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

enum class LogLevel { Info, Warning, Error };

// "info", "warning" or "error", as the trace writes it.
std::string_view ToString(LogLevel level);

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  // Delivers to every sink present when the call starts, in the order they were added.
  static void Write(LogLevel level, std::string_view text);

  // Returns an id for RemoveSink; the sink stays until removed.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);  // an unknown id is ignored
};

// Records every entry logged while it lives (for tests).
class LogCapture {
 public:
  struct Entry {
    LogLevel level;
    std::string text;
    bool operator==(const Entry&) const = default;
  };

  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Entry>& Entries() const { return entries_; }
  bool Contains(LogLevel level, std::string_view text) const;
  int Count(LogLevel level) const;
  void Clear() { entries_.clear(); }

 private:
  std::vector<Entry> entries_;
  int sink_;
};

}  // namespace vt
