// The command line of the game: options of DESIGN's contract, parsed into one record.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/math/Rect.h"

namespace vt {

// Upper bounds of a run's length and counts, so that no frame count overflows: about eleven days of
// game time, and a number of levels the autoplay wins well within it.
inline constexpr double kMaxRunSeconds = 1'000'000;
inline constexpr long long kMaxRunFrames = 60'000'000;  // kMaxRunSeconds at 60 frames a second
inline constexpr int kMaxAutoplayLevels = 100'000;

struct Options {
  bool headless = false;
  std::string dataDir;  // empty: the data installed with the program
  std::string saveDir;  // empty: the per-user data folder
  std::optional<long long> frames;
  std::optional<double> seconds;
  std::string replayFile;
  std::string recordFile;
  std::optional<int> autoplay;
  std::string traceFile;
  std::string screenshotFile;
  std::string vision = "normal";  // the screenshot as a viewer of that colour vision sees it
  std::string dumpFile;
  std::string audioOutFile;  // headless: the sound mixed at game time, written as a WAV file
  int width = 540, height = 960;
  bool sizeGiven = false;
  std::optional<Rect> safeArea;  // in pixels from the bottom-left (a notched screen); empty: all of it
  std::optional<unsigned> seed;
  bool help = false, version = false;
  std::string programPath;  // argv[0], to find the data installed beside the program
  // Where the data contents that passed every start-up check are recorded (CheckRecord); empty: every
  // start checks everything. Not a flag: the program sets it to the per-user cache.
  std::string checkRecordFile;
};

// Thrown for bad usage; the message is one line for standard error.
struct UsageError {
  std::string message;
};

Options ParseCommandLine(const std::vector<std::string>& args);
const char* UsageText();

}  // namespace vt
