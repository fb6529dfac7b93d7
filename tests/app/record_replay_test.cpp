// A session played with a real mouse in a window and recorded with --record plays back headless to the
// same trace. Runs the window on a virtual display of its own (xvfb-run) and moves the mouse with xdotool.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "flow/Configuration.h"
#include "pieces/BricksParent.h"
#include "pieces/BricksSpawner.h"
#include "platform/camera/Camera.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/Storage.h"
#include "run_program.h"
#include "support/Uses.h"

namespace vt::test {
namespace {

// Window pixels (origin top-left) of the first level's piece in slot 0 and of the box, from the scene.
struct Points {
  int pieceX, pieceY, boxX, boxY;
};

Points FirstLevelPoints(const std::filesystem::path& saveDir) {
  vt::test::Uses uses;
  Storage::SetPersistentDataPath(saveDir.string());
  Configuration::UnloadAll();
  Resources resources(VANTREL_DATA_DIR);
  uses.Data(&resources);
  Points p{};
  {
    Runtime rt;
    resources.LoadScene("Main", rt.GetScene());
    for (int i = 0; i < 90; ++i) rt.Step(1.0 / 60);
    BricksParent* piece = BricksSpawner::Instance()->PieceInSlot(0);
    Vec3 s = Camera::Main()->WorldToScreenPoint(piece->GetTransform().Position());
    Vec3 b = Camera::Main()->WorldToScreenPoint({0, -1, -0.25f});
    int h = rt.Screen().height;
    p = {static_cast<int>(s.x), h - static_cast<int>(s.y), static_cast<int>(b.x), h - static_cast<int>(b.y)};
  }
  Configuration::UnloadAll();
  uses.Data(nullptr);
  return p;
}

std::vector<std::string> TraceWithoutClockTimes(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    if (line.find("appQuitTime") == std::string::npos) lines.push_back(line);  // the wall clock differs
  return lines;
}

TEST(RecordReplay, AWindowSessionRecordedWithTheMousePlaysBackHeadlessToTheSameTrace) {
  ASSERT_EQ(std::system("command -v xvfb-run >/dev/null && command -v xdotool >/dev/null"), 0)
      << "needs xvfb-run and xdotool (scripts/setup installs them)";
  auto dir = TempDir("record");
  Points p = FirstLevelPoints(dir / "probe");

  // The window session: drag the first piece onto the box with the real mouse, then let the run end.
  std::string drive =
      "w=''; for i in $(seq 100); do w=$(xdotool search --name '^Vantrel$' 2>/dev/null | head -1); "
      "[ -n \"$w\" ] && break; sleep 0.1; done; [ -n \"$w\" ] || exit 3; sleep 3; "
      "xdotool mousemove --window $w " +
      std::to_string(p.pieceX) + " " + std::to_string(p.pieceY) +
      "; sleep 0.1; xdotool mousedown 1; sleep 0.3; ";
  for (int k = 1; k <= 6; ++k) {
    int y = p.pieceY + (p.boxY - p.pieceY) * k / 6;
    drive += "xdotool mousemove --window $w " + std::to_string(p.boxX) + " " + std::to_string(y) +
             "; sleep 0.05; ";
  }
  drive += "sleep 0.5; xdotool mouseup 1";
  std::string window = Quote(VANTREL_BINARY) + " --seconds 8 --record " + Quote((dir / "r.json").string()) +
                       " --trace " + Quote((dir / "window.jsonl").string()) + " --save-dir " +
                       Quote((dir / "s1").string()) + " >/dev/null 2>&1 & pid=$!; (" + drive + "); wait $pid";
  // A display of its own, so no other window (another test's) can take the mouse.
  std::string onDisplay = "xvfb-run -a -s '-screen 0 1280x1024x24' bash -c " + Quote(window);
  ASSERT_EQ(std::system(onDisplay.c_str()), 0);

  ProgramResult headless =
      RunProgram({"--headless", "--replay", (dir / "r.json").string(), "--seconds", "8", "--trace",
                  (dir / "headless.jsonl").string(), "--save-dir", (dir / "s2").string()});
  ASSERT_EQ(headless.status, 0) << headless.err;

  auto windowTrace = TraceWithoutClockTimes(dir / "window.jsonl");
  auto headlessTrace = TraceWithoutClockTimes(dir / "headless.jsonl");
  bool placed = std::any_of(windowTrace.begin(), windowTrace.end(), [](const std::string& l) {
    return l.find("\"kind\":\"place\"") != std::string::npos;
  });
  EXPECT_TRUE(placed) << "the mouse should have placed the first piece";
  EXPECT_EQ(windowTrace, headlessTrace);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vt::test
