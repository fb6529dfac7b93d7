// The engine log: sinks in order, removal, and the scoped capture.
#include "platform/core/Log.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

// Registers sinks with the static Log and checks which messages reach them. AddSink returns the id
// that RemoveSink takes, and a message passes through the sinks in the order they were added. The
// lambdas hold references to locals, so a sink must be removed before its test returns.
TEST(Log, DeliversEachLevelToEverySinkInOrderUntilRemoved) {
  std::vector<std::string> seen;
  int first = Log::AddSink([&](LogLevel level, std::string_view text) {
    seen.push_back("1 " + std::string(ToString(level)) + " " + std::string(text));
  });
  int second = Log::AddSink([&]([[maybe_unused]] LogLevel level, std::string_view text) {
    seen.push_back("2 " + std::string(text));
  });

  Log::Info("All data cleared!");
  Log::Warning("DEBUG WIN");
  Log::RemoveSink(first);
  Log::Error("Max array length is 3!");
  Log::RemoveSink(second);
  Log::RemoveSink(second);  // already gone: ignored
  Log::Info("nobody hears this");

  EXPECT_EQ(seen,
            (std::vector<std::string>{"1 info All data cleared!", "2 All data cleared!",
                                      "1 warning DEBUG WIN", "2 DEBUG WIN", "2 Max array length is 3!"}));
}

TEST(Log, SinkMayRemoveItselfWhileWriting) {
  int calls = 0;
  int id = 0;
  // The lambda captures id by reference because AddSink assigns it only on return; a copy would
  // still hold 0 when the first message arrives.
  id = Log::AddSink([&](LogLevel, std::string_view) {
    ++calls;
    Log::RemoveSink(id);
  });
  Log::Info("once");
  Log::Info("twice");
  EXPECT_EQ(calls, 1);
}

TEST(LogCapture, RecordsEntriesWhileItLives) {
  LogCapture outer;
  {
    LogCapture inner;
    Log::Error("No GUIScreen prefab with _panelType: 4");
    Log::Info("Copy done!");
    EXPECT_TRUE(inner.Contains(LogLevel::Error, "No GUIScreen prefab with _panelType: 4"));
    EXPECT_FALSE(inner.Contains(LogLevel::Warning, "Copy done!"));
    EXPECT_EQ(inner.Count(LogLevel::Info), 1);
  }
  Log::Warning("after the inner capture");
  // Captures nest without hiding messages from each other: outer holds the inner block's error and
  // info, then the warning at index 2.
  ASSERT_EQ(outer.Entries().size(), 3u);
  EXPECT_EQ(outer.Entries()[2], (LogCapture::Entry{LogLevel::Warning, "after the inner capture"}));
}

}  // namespace
}  // namespace vt
