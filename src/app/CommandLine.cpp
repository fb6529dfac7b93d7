// Parsing of the command line.
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/math/ColorVision.h"

namespace vt {
namespace {

// Turns the argument list into an Options record in one pass from left to right, then checks for
// options that do not go together. Each value is taken by a helper that moves the index on, and
// numbers go through Number, which accepts a text only as a whole. The first problem found throws
// UsageError, so a caller gets a complete record or none. A repeated option overwrites the earlier
// value, and help and version just set flags, so the rest of the line is still parsed and checked.
template <class T>
T Number(const std::string& option, const std::string& text, const std::string& range = {}) {
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars still consumes every digit of a number too large for T, so 99999999999 for an int
  // is answered with the range, while 12abc or empty text falls through to the plain message
  // below.
  if (ec == std::errc::result_out_of_range && end == text.data() + text.size() && !range.empty())
    throw UsageError{option + " expects " + range + ", not \"" + text + "\""};
  // from_chars takes no leading space or plus sign, and no minus for an unsigned type, so these
  // are refused here.
  if (ec != std::errc() || end != text.data() + text.size())
    throw UsageError{option + " expects a number, not \"" + text + "\""};
  return value;
}

// Leaves out the decimals std::to_string gives a double: 1000000, not 1000000.000000.
std::string Whole(double value) { return std::to_string(static_cast<long long>(value)); }

}  // namespace

// The limits and the default size are written out by hand in this text, so they must change
// together with kMaxRunFrames, kMaxRunSeconds, kMaxAutoplayLevels and the defaults in Options.
const char* UsageText() {
  return "usage: vantrel [options]\n"
         "  (no options)           play in a window\n"
         "  --headless             run without a window, fixed steps of 1/60 s of game time\n"
         "  --data DIR             the game's data folder (default: the one installed with the program)\n"
         "  --save-dir DIR         the persistent data folder (default: the per-user data folder)\n"
         "  --frames N             stop after N frames (headless default: 10 seconds; at most 60000000)\n"
         "  --seconds S            stop after S seconds of game time (at most 1000000)\n"
         "  --replay FILE          feed recorded input; the run ends one second after its last event\n"
         "  --record FILE          record this session's input as a replay (window mode)\n"
         "  --autoplay N           a built-in player wins N levels through the ordinary input path (N <= "
         "100000)\n"
         "  --trace FILE           write the trace as JSON lines ('-' for standard output)\n"
         "  --screenshot FILE      write the last frame as PNG\n"
         "  --vision NAME          the screenshot as seen in that colour vision: normal, protanope,\n"
         "                         deuteranope, tritanope or greyscale\n"
         "  --dump FILE            at the end of the run, write the scene as JSON\n"
         "  --audio-out FILE       write the game's sound, mixed at game time, as a WAV file (headless)\n"
         "  --size WxH             screen size in pixels (default 540x960)\n"
         "  --seed N               seed of the global random generator\n"
         "  --help                 show this text\n"
         "  --version              show the version\n"
         "exit status: 0 done; 2 bad usage or a bad input document; 1 failure\n";
}

Options ParseCommandLine(const std::vector<std::string>& args) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw UsageError{a + " expects a value"};
      // The loop's own increment then steps past the value. The next argument is taken whatever it
      // looks like, even with leading dashes, and a still refers to the option, as the messages
      // need.
      return args[++i];
    };
    if (a == "--headless")
      o.headless = true;
    else if (a == "--data")
      o.dataDir = value();
    else if (a == "--save-dir")
      o.saveDir = value();
    else if (a == "--frames") {
      const std::string range = "a count from 0 to " + std::to_string(kMaxRunFrames);
      long long n = Number<long long>(a, value(), range);
      if (n < 0 || n > kMaxRunFrames) throw UsageError{"--frames expects " + range};
      o.frames = n;
    } else if (a == "--seconds") {
      const std::string range = "a time from 0 to " + Whole(kMaxRunSeconds) + " seconds";
      double s = Number<double>(a, value(), range);
      // Written as a negated range so that nan, which from_chars can parse, is refused:
      // comparisons with it are false.
      if (!(s >= 0 && s <= kMaxRunSeconds)) throw UsageError{"--seconds expects " + range};
      o.seconds = s;
    } else if (a == "--replay")
      o.replayFile = value();
    else if (a == "--record")
      o.recordFile = value();
    else if (a == "--autoplay") {
      const std::string range = "a count of levels from 0 to " + std::to_string(kMaxAutoplayLevels);
      int n = Number<int>(a, value(), range);
      if (n < 0 || n > kMaxAutoplayLevels) throw UsageError{"--autoplay expects " + range};
      o.autoplay = n;
    } else if (a == "--trace")
      o.traceFile = value();
    else if (a == "--screenshot")
      o.screenshotFile = value();
    else if (a == "--vision") {
      o.vision = value();
      if (!VisionFromName(o.vision))
        throw UsageError{"--vision expects normal, protanope, deuteranope, tritanope or greyscale, not \"" +
                         o.vision + "\""};
    } else if (a == "--dump")
      o.dumpFile = value();
    else if (a == "--audio-out")
      o.audioOutFile = value();
    else if (a == "--size") {
      const std::string& v = value();
      size_t x = v.find('x');
      if (x == std::string::npos) throw UsageError{"--size expects WxH, for example 540x960"};
      // 540x960 splits at index 3 into 540 and 960. A second x, as in 540x960x2, stays in the
      // height text and makes Number refuse it.
      o.width = Number<int>(a, v.substr(0, x));
      o.height = Number<int>(a, v.substr(x + 1));
      o.sizeGiven = true;
      if (o.width < 16 || o.height < 16 || o.width > 16384 || o.height > 16384)
        throw UsageError{"--size expects a width and height between 16 and 16384 pixels"};
    } else if (a == "--seed")
      o.seed = Number<unsigned>(a, value(), "a number from 0 to 4294967295");
    else if (a == "--help" || a == "-h")
      o.help = true;
    else if (a == "--version")
      o.version = true;
    else
      throw UsageError{"unknown option " + a + " (see vantrel --help)"};
  }
  // Checked after the loop, so the order of the options does not matter. Presence counts, not the
  // value: --frames 0 still clashes with --seconds.
  if (o.frames && o.seconds) throw UsageError{"--frames and --seconds cannot be used together"};
  if (!o.recordFile.empty() && o.headless) throw UsageError{"--record works in window mode only"};
  if (!o.audioOutFile.empty() && !o.headless) throw UsageError{"--audio-out works with --headless only"};
  // Asking for normal by name passes without a screenshot, as it equals the default.
  if (o.vision != "normal" && o.screenshotFile.empty()) throw UsageError{"--vision needs --screenshot"};
  if (!o.replayFile.empty() && o.autoplay)
    throw UsageError{"--replay and --autoplay cannot be used together"};
  return o;
}

}  // namespace vt
