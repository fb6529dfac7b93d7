// The trace: line format, key order, clock, capture, files, and its connection to the bus and the log.
#include "platform/services/Trace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/events/EventBus.h"
#include "platform/events_probe.h"

namespace vt {
namespace {

// Checks the text the trace produces on each way out: a caller's stream, in-memory captures and a
// file. The trace is driven through static calls, so an open output or a clock would carry over
// into the next test; the fixture therefore closes it and drops the clock after each one. Whole
// lines are compared, which makes key order and number format part of the contract.
class TraceTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Runs before the fixture's members are destroyed, so the trace is closed by the time its
    // output stream goes away.
    Trace::Close();
    Trace::SetClock(nullptr);
  }
  std::ostringstream out;
};

TEST_F(TraceTest, WritesOneCompactObjectALineWithTheHeaderFirst) {
  Trace::Open(&out);
  EXPECT_TRUE(Trace::Enabled());
  Trace::Emit("win");
  // The clock returns the frame number and the time; the record emitted before it was set shows 0
  // for both.
  Trace::SetClock([] { return std::pair<long long, double>{120, 2.0}; });
  Trace::Emit("analytics", {{"report", "level_finished"}, {"level", "0"}, {"completed", true}, {"score", 3}});
  Trace::SetClock([] { return std::pair<long long, double>{7, 0.125}; });
  Trace::Emit("turn", {{"slot", 2}, {"z", 90.5}});
  Trace::Emit("screen", {{"action", "open"}, {"type", "Gameplay \"HUD\""}});

  EXPECT_EQ(out.str(),
            "{\"frame\":0,\"t\":0,\"kind\":\"win\"}\n"
            "{\"frame\":120,\"t\":2,\"kind\":\"analytics\",\"report\":\"level_finished\",\"level\":\"0\","
            "\"completed\":true,\"score\":3}\n"
            "{\"frame\":7,\"t\":0.125,\"kind\":\"turn\",\"slot\":2,\"z\":90.5}\n"
            "{\"frame\":7,\"t\":0.125,\"kind\":\"screen\",\"action\":\"open\",\"type\":\"Gameplay "
            "\\\"HUD\\\"\"}\n");
}

TEST_F(TraceTest, ClosedTraceWritesNothing) {
  Trace::Open(&out);
  Trace::Close();
  EXPECT_FALSE(Trace::Enabled());
  Trace::Emit("win");
  EXPECT_EQ(out.str(), "");
}

TEST_F(TraceTest, CaptureReceivesRecordsWithoutAStream) {
  Trace::Capture outer;
  {
    Trace::Capture inner;
    EXPECT_TRUE(Trace::Enabled());
    Trace::Emit("place", {{"slot", 1}, {"moves", 4}, {"progress", 0.5}});
    Trace::Emit("drop_failed", {{"slot", 0}});
    ASSERT_EQ(inner.OfKind("place").size(), 1u);
    EXPECT_EQ(inner.OfKind("place")[0].dump(),
              R"({"frame":0,"t":0,"kind":"place","slot":1,"moves":4,"progress":0.5})");
  }
  Trace::Emit("win");
  // Nested captures both receive a record: two were emitted while inner lived and one after it, so
  // outer holds three.
  EXPECT_EQ(outer.Records().size(), 3u);
}

TEST_F(TraceTest, FileIsWrittenAndFlushedAtClose) {
  // The process id in the name keeps test runs going on side by side from writing the same file.
  auto path =
      std::filesystem::temp_directory_path() / ("vantrel_trace_" + std::to_string(::getpid()) + ".jsonl");
  ASSERT_TRUE(Trace::OpenFile(path.string()));
  Trace::Emit("haptic", {{"pulse", "medium"}});
  Trace::Emit("win");
  Trace::Close();

  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(),
            "{\"frame\":0,\"t\":0,\"kind\":\"haptic\",\"pulse\":\"medium\"}\n{\"frame\":0,\"t\":0,\"kind\":"
            "\"win\"}\n");
  std::filesystem::remove(path);
}

TEST_F(TraceTest, FileThatCannotBeCreatedIsRefused) {
  EXPECT_FALSE(Trace::OpenFile("/nonexistent-folder-for-vantrel/trace.jsonl"));
  EXPECT_FALSE(Trace::Enabled());
}

TEST_F(TraceTest, BroadcastsAndLogEntriesBecomeRecords) {
  EventBus bus;
  Trace::Open(&out);
  Trace::ConnectEventsAndLog(bus);
  bus.Broadcast("PreGameStateChange", test::Phase::Gameplay, test::Phase::PreGameplay);
  bus.Broadcast("ProgressChange", 0.1f);
  Log::Warning("DEBUG WIN");
  // The stream stays open after the disconnect, so it is the lost connections that keep ResetGui
  // and the last log entry out.
  Trace::DisconnectEventsAndLog(bus);
  bus.Broadcast("ResetGui");
  Log::Info("not traced");

  // The float 0.1f must print as 0.1, not as its widened double 0.10000000149011612.
  EXPECT_EQ(out.str(),
            "{\"frame\":0,\"t\":0,\"kind\":\"event\",\"name\":\"PreGameStateChange\",\"args\":[\"Gameplay\","
            "\"PreGameplay\"]}\n"
            "{\"frame\":0,\"t\":0,\"kind\":\"event\",\"name\":\"ProgressChange\",\"args\":[0.1]}\n"
            "{\"frame\":0,\"t\":0,\"kind\":\"log\",\"level\":\"warning\",\"text\":\"DEBUG WIN\"}\n");
}

}  // namespace
}  // namespace vt
