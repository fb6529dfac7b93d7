// The program's sound as a player would hear it: the right sound at each moment of a level and its win,
// nothing the player switched off, and a placement actually audible in the mix written by --audio-out.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "flow/GameFeedback.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SoundClip.h"
#include "run_program.h"
#include "save_text.h"

namespace vt::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Plays short games, mostly by running the program headless on a prepared save folder, and then
// reads the files it wrote: the trace tells which sound was played in which frame, and the WAV mix
// tells what can be heard. Trace times also locate moments in the mix, so a pick or placement is
// looked for in the samples around it. Two tests work differently: one pauses a GameSession inside
// the test process, and one runs the sound tool and compares its clips with the shipped ones.
constexpr int kRate = 22050;  // the rate of the written mix

// A save folder whose record is the given JSON object, as the game writes it.
fs::path SaveWith(const std::string& name, const std::string& record) {
  // TempDir empties the folder first, so cases in a loop can share a name without seeing each
  // other's files.
  fs::path dir = TempDir(name);
  std::ofstream(dir / "VantrelData", std::ios::binary) << Base64(record);
  return dir;
}

// Expects one JSON value per line and throws on a malformed one. A file that can't be opened gives
// an empty list, so callers have to assert that the records they need are there.
std::vector<json> ReadTrace(const fs::path& file) {
  std::vector<json> records;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) records.push_back(json::parse(line));
  return records;
}

// Keeps the order of the trace, so the first element is the first sound of the run.
std::vector<json> Sounds(const std::vector<json>& trace) {
  std::vector<json> out;
  for (const json& r : trace)
    if (r["kind"] == "sound") out.push_back(r);
  return out;
}

// The kind is compared first because the other keys may be absent from other records, and a const
// json must not be indexed with a missing key.
bool SoundInFrame(const std::vector<json>& trace, long long frame, const char* name) {
  for (const json& r : trace)
    if (r["kind"] == "sound" && r["frame"] == frame && r["name"] == name) return true;
  return false;
}

// Root mean square of the samples between two times in seconds, so 1.0 to 1.5 covers samples 22050
// up to 33075. The end is cut to the clip's length, and an empty range gives 0. Times must not be
// negative, since they are cast to size_t.
double Rms(const std::vector<int16_t>& s, double from, double to) {
  size_t a = static_cast<size_t>(from * kRate), b = std::min(s.size(), static_cast<size_t>(to * kRate));
  double sum = 0;
  for (size_t i = a; i < b; ++i) sum += static_cast<double>(s[i]) * s[i];
  return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0;
}

// The first level (one place, one brick) played by a replay: pick at 1.1 s, placement at 1.9 s, the win.
const char* kFirstLevelReplay = R"({"size": [540, 960], "input": [
    {"at": 1.0, "pointer": "down", "slot": 0}, {"at": 1.3, "pointer": "move", "world": [0, -1, 0]},
    {"at": 1.9, "pointer": "up"}]})";

TEST(Sound, EveryMomentOfALevelAndItsWinIsHeardInTune) {
  fs::path save = SaveWith("sound-win", R"({"Level":8})");  // a full 3 x 3 box
  fs::path trace = save / "trace.jsonl";
  ProgramResult r =
      RunProgram({"--headless", "--autoplay", "1", "--save-dir", save.string(), "--trace", trace.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<json> t = ReadTrace(trace);
  std::vector<json> sounds = Sounds(t);
  ASSERT_FALSE(sounds.empty());
  EXPECT_EQ(sounds[0]["name"], "music_loop");
  EXPECT_EQ(sounds[0]["music"], "start");
  EXPECT_EQ(sounds[0]["frame"], 1) << "the music starts with the game";

  // Each pick, placement and failed drop sounds in the frame it happens.
  int picks = 0, places = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    const json& e = t[i];
    if (e["kind"] == "place") {
      ++places;
      EXPECT_TRUE(SoundInFrame(t, e["frame"], "settle")) << e.dump();
    }
    if (e["kind"] == "drop_failed") {
      EXPECT_TRUE(SoundInFrame(t, e["frame"], "drop_failed")) << e.dump();
    }
    if (e["kind"] == "turn") {
      EXPECT_TRUE(SoundInFrame(t, e["frame"], "turn")) << e.dump();
    }
    // A light pulse counts as a pick only if the pick sound falls in its frame, so a silent pick
    // makes the count fall short of the placements below.
    if (e["kind"] == "haptic" && e["pulse"] == "light" && SoundInFrame(t, e["frame"], "pick")) ++picks;
  }
  EXPECT_GE(places, 1);
  EXPECT_EQ(picks, places) << "every placed piece was picked, with its sound";

  // The win: nine pops rising along the visit, then the lid, then one chime per star, each higher.
  int win = -1;
  // Takes the first win record; win stays -1 if the level was never won, which the assertion then
  // reports.
  for (size_t i = 0; i < t.size() && win < 0; ++i)
    if (t[i]["kind"] == "win") win = static_cast<int>(i);
  ASSERT_GE(win, 0);
  std::vector<std::string> after;
  std::vector<double> popPitch, chimePitch;
  double lidAt = -1, lastPopAt = -1, firstChimeAt = -1;
  int score = 0;
  // Starting at the win leaves out the sounds of play, and stopping at the next level record
  // leaves out those of the level after. The score stays 0 if no level_finished report comes in
  // between.
  for (size_t i = win; i < t.size(); ++i) {
    const json& e = t[i];
    if (e["kind"] == "analytics" && e["report"] == "level_finished") score = e["score"];
    if (e["kind"] == "level") break;  // the next level
    if (e["kind"] != "sound") continue;
    // A record without a pitch counts as 1.0, the clip's own pitch.
    double pitch = e.value("pitch", 1.0);
    // Overwritten by each pop, so it ends as the last one's time, while firstChimeAt is set once.
    // The lid must fall between the two.
    if (e["name"] == "brick_pop") popPitch.push_back(pitch), lastPopAt = e["t"];
    if (e["name"] == "lid_landing") lidAt = e["t"];
    if (e["name"] == "win_star") {
      chimePitch.push_back(pitch);
      if (firstChimeAt < 0) firstChimeAt = e["t"];
    }
  }
  ASSERT_EQ(popPitch.size(), 9u) << "one pop per brick";
  for (size_t k = 1; k < popPitch.size(); ++k) EXPECT_GT(popPitch[k], popPitch[k - 1]);
  // The steps of the major pentatonic scale: C D E G A c d e g.
  const int semitones[] = {0, 2, 4, 7, 9, 12, 14, 16, 19};
  // An octave doubles the pitch over twelve equal semitones: k = 3 is 7 semitones, 2^(7/12) or
  // about 1.498, and k = 5 is 12 semitones, exactly 2. The size asserted above keeps k inside the
  // table.
  for (size_t k = 0; k < popPitch.size(); ++k)
    EXPECT_NEAR(popPitch[k], std::pow(2.0, semitones[k] / 12.0), 1e-3);
  EXPECT_GT(lidAt, lastPopAt);
  // At least one star means at least one chime is due, so the comparisons below have something to
  // work on.
  ASSERT_GE(score, 1);
  EXPECT_EQ(chimePitch.size(), static_cast<size_t>(score));
  EXPECT_GT(firstChimeAt, lidAt);
  for (size_t k = 1; k < chimePitch.size(); ++k) EXPECT_GT(chimePitch[k], chimePitch[k - 1]);
  fs::remove_all(save);
}

TEST(Sound, WhatThePlayerSwitchedOffIsNotPlayed) {
  struct Case {
    const char* record;
    bool music, effects;
  };
  // Each setting is switched off alone and then both together, which shows that neither one
  // silences the other's sounds.
  for (Case c : {Case{R"({"Level":0,"sfxOn":false})", true, false},
                 Case{R"({"Level":0,"musicOn":false})", false, true},
                 Case{R"({"Level":0,"musicOn":false,"sfxOn":false})", false, false}}) {
    fs::path save = SaveWith("sound-off", c.record);
    std::ofstream(save / "replay.json") << kFirstLevelReplay;
    fs::path trace = save / "trace.jsonl";
    ProgramResult r = RunProgram({"--headless", "--seconds", "6", "--save-dir", save.string(), "--replay",
                                  (save / "replay.json").string(), "--trace", trace.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<json> t = ReadTrace(trace);
    int music = 0, effects = 0, places = 0;
    // Music records carry a "music" key and effects do not, so each sound adds to exactly one of
    // the counts.
    for (const json& e : Sounds(t)) (e.contains("music") ? music : effects) += 1;
    for (const json& e : t) places += e["kind"] == "place";
    EXPECT_EQ(places, 1) << c.record << ": the level is played all the same";
    EXPECT_EQ(music > 0, c.music) << c.record;
    EXPECT_EQ(effects > 0, c.effects) << c.record;
    fs::remove_all(save);
  }
}

TEST(Sound, TheMixWrittenOutIsSilentUntilThePickAndAudibleAtThePlacement) {
  for (bool sfxOn : {true, false}) {
    // Music is off in both passes, because it would otherwise fill the stretches that have to be
    // silent.
    fs::path save = SaveWith("sound-mix", std::string(R"({"Level":0,"musicOn":false,"sfxOn":)") +
                                              (sfxOn ? "true" : "false") + "}");
    std::ofstream(save / "replay.json") << kFirstLevelReplay;
    fs::path wav = save / "mix.wav", trace = save / "trace.jsonl";
    ProgramResult r =
        RunProgram({"--headless", "--seconds", "6", "--save-dir", save.string(), "--replay",
                    (save / "replay.json").string(), "--trace", trace.string(), "--audio-out", wav.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    SoundClip mix = ReadWav(wav.string());
    EXPECT_EQ(mix.sampleRate, kRate);
    EXPECT_NEAR(mix.Seconds(), 6.0, 0.01) << "the whole run, in game time";
    double placedAt = -1, pickedAt = -1;
    for (const json& e : ReadTrace(trace)) {
      if (e["kind"] == "place") placedAt = e["t"];
      // Keeps the first pulse only, which is the pick; later pulses must not move the time.
      if (e["kind"] == "haptic" && pickedAt < 0) pickedAt = e["t"];
    }
    ASSERT_GT(pickedAt, 0.5);
    // The quiet window checked below begins 0.3 s before the placement, so the pick has to lie
    // further back than that.
    ASSERT_GT(placedAt, pickedAt + 0.3);
    EXPECT_EQ(Rms(mix.samples, 0, pickedAt - 0.01), 0) << "nothing before the first sound";
    if (sfxOn) {
      EXPECT_GT(Rms(mix.samples, pickedAt, pickedAt + 0.05), 300) << "the pick is heard";
      EXPECT_GT(Rms(mix.samples, placedAt, placedAt + 0.08), 1000) << "the placement is heard";
      // The limit is low but not zero, unlike the stretch before the pick, because a sound has
      // already been played by now.
      EXPECT_LT(Rms(mix.samples, placedAt - 0.3, placedAt - 0.01), 10) << "and not before it";
    } else {
      EXPECT_EQ(Rms(mix.samples, 0, mix.Seconds()), 0) << "sound and music off: silence";
    }
    fs::remove_all(save);
  }
}

TEST(Sound, TheAppsPauseSilencesEverythingAndTheResumeBringsTheMusicBack) {
  fs::path save = TempDir("sound-pause");
  Options options;
  options.headless = true;
  options.saveDir = save.string();
  options.dataDir = VANTREL_DATA_DIR;
  {
    // The session lives in an inner block so that it is gone before its save folder is removed.
    GameSession session(options);
    // A cast to a reference throws if the session uses another kind of audio, so the test can't go
    // on with the wrong object.
    auto& audio = dynamic_cast<RecordingAudio&>(session.GetAudio());
    for (int i = 0; i < 10; ++i) session.Step();
    ASSERT_TRUE(audio.MusicPlaying());
    session.Pause(true);
    EXPECT_TRUE(audio.OutputPaused());
    GameFeedback::Play(GameSound::Pick);  // a sound of a paused game is dropped, not kept for later
    session.Pause(false);
    EXPECT_FALSE(audio.OutputPaused());
    EXPECT_TRUE(audio.MusicPlaying());
    // Checked after the resume, when a sound held back during the pause would have shown up.
    EXPECT_TRUE(audio.Sounds().empty());
  }
  fs::remove_all(save);
}

TEST(Sound, TheShippedClipsAreWhatTheToolMakes) {
  // The tool is looked for in the same folder as the game's program.
  fs::path tool = fs::path(VANTREL_BINARY).parent_path() / "make_sounds";
  ASSERT_TRUE(fs::exists(tool)) << "build the make_sounds tool";
  fs::path out = TempDir("sound-tool");
  ASSERT_EQ(std::system((Quote(tool.string()) + " --out " + Quote(out.string()) + " >/dev/null").c_str()), 0);
  size_t total = 0, files = 0;
  for (const auto& made : fs::directory_iterator(out)) {
    fs::path shipped = fs::path(VANTREL_DATA_DIR) / "sounds" / made.path().filename();
    ASSERT_TRUE(fs::exists(shipped)) << shipped;
    // Compares decoded samples rather than file bytes, so a difference in the WAV header alone
    // does not matter.
    EXPECT_EQ(ReadWav(made.path().string()).samples, ReadWav(shipped.string()).samples) << shipped;
    total += fs::file_size(shipped);
    ++files;
  }
  // Also keeps the test from passing when the tool writes nothing and the loop never runs.
  EXPECT_EQ(files, 9u);
  EXPECT_LT(total, 1u << 20) << "the sounds fit in a mebibyte";
  fs::remove_all(out);
}

}  // namespace
}  // namespace vt::test
