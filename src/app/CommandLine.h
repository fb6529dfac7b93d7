// The command line of the game: options of DESIGN's contract, parsed into one record.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vt {

struct Options {
  bool headless = false;
  std::string dataDir;        // empty: the data installed with the program
  std::string saveDir;        // empty: the per-user data folder
  std::optional<long long> frames;
  std::optional<double> seconds;
  std::string replayFile;
  std::string recordFile;
  std::optional<int> autoplay;
  std::string traceFile;
  std::string screenshotFile;
  std::string vision = "normal";  // the screenshot as a viewer of that colour vision sees it
  std::string dumpFile;
  std::string audioOutFile;   // headless: the sound mixed at game time, written as a WAV file
  int width = 540, height = 960;
  bool sizeGiven = false;
  std::optional<unsigned> seed;
  bool help = false, version = false;
  std::string programPath;  // argv[0], to find the data installed beside the program
};

// Thrown for bad usage; the message is one line for standard error.
struct UsageError {
  std::string message;
};

Options ParseCommandLine(const std::vector<std::string>& args);
const char* UsageText();

}  // namespace vt
