// Haptics and analytics: the current implementation, the recording stand-ins, and their trace records.
#include <gtest/gtest.h>

#include "platform/services/Analytics.h"
#include "platform/services/Haptics.h"
#include "platform/services/Trace.h"
#include "support/Uses.h"

namespace vt {
namespace {

TEST(Haptics, EveryPulseIsPlayedAndTracedByName) {
  // The cast to a reference throws if the current implementation is of another kind, which fails
  // the test before anything is compared.
  auto& recording = dynamic_cast<RecordingHaptics&>(Haptics::Current());  // the default
  // This recorder is the shared default and may hold pulses from earlier tests, so it is emptied
  // before use and again at the end.
  recording.Clear();
  Trace::Capture trace;
  for (HapticPulse pulse : {HapticPulse::Light, HapticPulse::Medium, HapticPulse::Warning}) {
    Haptics::Current().Pulse(pulse);
  }
  EXPECT_EQ(recording.Pulses(), (std::vector{HapticPulse::Light, HapticPulse::Medium, HapticPulse::Warning}));
  // ASSERT, since the lines below index into the records.
  ASSERT_EQ(trace.Records().size(), 3u);
  // The whole dump is compared, so the order of the fields is part of what is promised: frame, t
  // and kind come first, then the record's own fields.
  EXPECT_EQ(trace.Records()[0].dump(), R"({"frame":0,"t":0,"kind":"haptic","pulse":"light"})");
  EXPECT_EQ(trace.Records()[1]["pulse"], "medium");
  EXPECT_EQ(trace.Records()[2]["pulse"], "warning");
  recording.Clear();
}

TEST(Haptics, AnotherImplementationPlaysAndTheDefaultComesBack) {
  vt::test::Uses uses;
  Haptics& original = Haptics::Current();
  // A back end of its own still traces, through the base class.
  struct Motor : Haptics {
    int played = 0;
    // Only Play is replaced. Pulse stays in the base class, writes the trace record and calls
    // Play, so one pulse gives one record here too.
    void Play(HapticPulse) override { ++played; }
  } motor;
  Trace::Capture trace;
  uses.Haptics(&motor);
  Haptics::Current().Pulse(HapticPulse::Warning);
  EXPECT_EQ(motor.played, 1);
  EXPECT_EQ(trace.OfKind("haptic").size(), 1u);
  // Passing null brings the earlier implementation back, and it is done before motor goes out of
  // scope so that no pointer to it stays current.
  uses.Haptics(nullptr);
  EXPECT_EQ(&Haptics::Current(), &original);
}

TEST(Analytics, ReportsAreSentAndTracedInOrder) {
  vt::test::Uses uses;
  RecordingAnalytics recording;
  // From here both reports and trace are gathered: the recorder keeps them as values, and the
  // capture sees the records written for them.
  uses.Analytics(&recording);
  Trace::Capture trace;
  Analytics::Current().LevelStarted("0");
  Analytics::Current().LevelFinished("0", true, 3);
  Analytics::Current().LevelFinished("12", false, 2.5);
  uses.Analytics(nullptr);

  using Report = RecordingAnalytics::Report;
  // A report of a started level names just the kind and the level; completed and score keep their
  // default values.
  EXPECT_EQ(recording.Reports(), (std::vector<Report>{{Report::Kind::LevelStarted, "0"},
                                                      {Report::Kind::LevelFinished, "0", true, 3},
                                                      {Report::Kind::LevelFinished, "12", false, 2.5}}));
  ASSERT_EQ(trace.Records().size(), 3u);
  EXPECT_EQ(trace.Records()[0].dump(),
            R"({"frame":0,"t":0,"kind":"analytics","report":"level_started","level":"0"})");
  // A whole score is written without a fraction, 3 and not 3.0, while 2.5 keeps its own.
  EXPECT_EQ(
      trace.Records()[1].dump(),
      R"({"frame":0,"t":0,"kind":"analytics","report":"level_finished","level":"0","completed":true,"score":3})");
  EXPECT_EQ(
      trace.Records()[2].dump(),
      R"({"frame":0,"t":0,"kind":"analytics","report":"level_finished","level":"12","completed":false,"score":2.5})");
  EXPECT_NE(&Analytics::Current(), &recording);
}

}  // namespace
}  // namespace vt
