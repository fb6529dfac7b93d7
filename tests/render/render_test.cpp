// The render test: the real game draws its first level, in a window under the virtual display and
// headless through the offscreen context; the picture must show the box, the pattern above it, the piece
// in its tray slot and the HUD label where the camera and the layout put them, in their colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/run_program.h"
#include "platform/math/CameraMath.h"
#include "platform/math/ColorVision.h"
#include "render/picture.h"

namespace vt::test {
namespace {

// Runs the game program with options that make it write a screenshot, then judges the picture by
// its pixels. What should be seen is worked out apart from the renderer: the data documents give
// the camera, the world points and the material colours, and the camera maths turns each point
// into a pixel. The label check instead takes its rectangle and colour from a scene dump, so dump
// and picture must come from one run. The simulated-vision test compares screenshots with each
// other. These two sizes must agree with the "540x960" passed to the program, since the projection
// uses them too.
constexpr int kWidth = 540, kHeight = 960;

// A file that can't be opened leaves nothing to parse, so parse throws and the running test fails
// there instead of going on with an empty document.
nlohmann::json Doc(const std::string& relative) {
  std::ifstream in(std::string(VANTREL_DATA_DIR) + "/" + relative);
  return nlohmann::json::parse(in);
}

Vec3 MaterialColor(const std::string& name) {
  nlohmann::json material = Doc("materials/" + name + ".json");
  const auto& c = material.at("color");
  return {c[0].get<float>(), c[1].get<float>(), c[2].get<float>()};
}

// The array must hold at least three numbers: indexing a const json array does no bounds check.
Vec3 Triple(const nlohmann::json& j) { return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()}; }

// The main camera as the scene document places it.
CameraPose SceneCamera() {
  nlohmann::json scene = Doc("scenes/Main.json");
  for (const auto& object : scene.at("objects")) {
    if (object.value("tag", "") != "MainCamera") continue;
    CameraPose pose;
    // Indexing a const json object needs the key to be there, hence contains first; an absent key
    // leaves the pose's default.
    if (object.contains("position")) pose.position = Triple(object["position"]);
    if (object.contains("euler")) pose.rotation = Quat::Euler(Triple(object["euler"]));
    for (const auto& c : object.at("components"))
      if (c.value("type", "") == "Camera") {
        pose.fovY = c.value("fieldOfView", 60.0f);
        // A least horizontal field widens the vertical one on screens narrower than it allows.
        float minHorizontal = c.value("minHorizontalFieldOfView", 0.0f);
        if (minHorizontal > 0) {
          float halfWidth = std::tan(minHorizontal * 0.5f * 3.14159265f / 180);
          // Half the horizontal angle becomes a half width at distance 1, is scaled by height over
          // width to a half height, and turned back into an angle. A least horizontal field of 40
          // gives 0.364 * 960 / 540 = 0.647, so about 65.8 degrees, which replaces a vertical
          // field of 60.
          float needed = 2 * std::atan(halfWidth * kHeight / kWidth) * 180 / 3.14159265f;
          pose.fovY = std::max(pose.fovY, needed);
        }
        pose.nearPlane = c.value("nearClipPlane", 0.3f);
        pose.farPlane = c.value("farClipPlane", 1000.0f);
      }
    return pose;
  }
  // A fatal assertion can't be used in a function that returns a value, so the failure is recorded
  // and a default pose goes back to the caller.
  ADD_FAILURE() << "scenes/Main.json has no object tagged MainCamera";
  return {};
}

// The material of a brick template's first slot.
std::string BrickMaterial(const std::string& brickTemplate) {
  nlohmann::json brick = Doc("templates/" + brickTemplate + ".json");
  for (const auto& c : brick.at("components"))
    if (c.value("type", "") == "MeshRenderer") return c.at("materials")[0].get<std::string>();
  return {};
}

struct Expected {
  std::string what;
  Vec3 world;
  Vec3 color;
};

// What the first level shows, read from the data: the empty box (its floor in the theme's first paper),
// the pattern's bricks and the pieces in their tray slots.
std::vector<Expected> FirstLevel() {
  std::string levelName =
      Doc("_Configuration/LevelsConfiguration.json").at("AllLevels")[0].get<std::string>();
  auto level = Doc(levelName + ".json");
  std::string themeName = Doc("_Configuration/AssetsConfiguration.json").at("Themes")[0].get<std::string>();
  std::string floor = Doc(themeName + ".json").at("Material1").get<std::string>();
  auto gameplay = Doc("_Configuration/GameplayConfiguration.json");
  float patternY = gameplay.value("PatternPosition", 4.0f);

  std::vector<Expected> out;
  out.push_back({"the box floor", {0, -1, -0.25f}, MaterialColor(floor)});
  const auto& pattern = level.at("WinningPattern");
  // Only a one-brick pattern is sure to have a brick at its centre; a larger one adds no
  // expectation.
  if (pattern.at("width") == 1 && pattern.at("height") == 1)
    out.push_back({"the pattern",
                   {0, patternY, -0.25f},
                   MaterialColor(BrickMaterial(pattern["rows"][0][0].get<std::string>()))});
  const auto& shapes = level.at("Shapes");
  static const std::vector<std::vector<std::string>> kSlots = {
      {"OneChocolate"},
      {"TwoChocolate1", "TwoChocolate2"},
      {"ThreeChocolate1", "ThreeChocolate2", "ThreeChocolate3"}};
  size_t count = shapes.size();
  EXPECT_TRUE(count >= 1 && count <= 3) << levelName << " has " << count << " pieces";
  // The check above records a failure but doesn't stop, and the slot table has rows for one to
  // three pieces only, so the function must leave here before indexing it.
  if (count < 1 || count > 3) return out;
  for (size_t i = 0; i < count; ++i) {
    nlohmann::json piece = Doc(shapes[i].get<std::string>() + ".json").at("Shape");
    if (piece.at("width") != 1 || piece.at("height") != 1) continue;  // its middle may be a gap
    // The row is chosen by the number of pieces, the entry by the piece: with two pieces, the
    // second (i = 1) reads kSlots[1][1], "TwoChocolate2".
    Vec3 slot = Triple(gameplay.at(kSlots[count - 1][i]));
    out.push_back({"the piece in tray slot " + std::to_string(i), slot,
                   MaterialColor(BrickMaterial(piece["rows"][0][0].get<std::string>()))});
  }
  return out;
}

void CheckPicture(const std::string& file, const std::string& mode) {
  Picture picture = Picture::Load(file);
  ASSERT_FALSE(picture.Empty()) << mode << ": no readable screenshot at " << file;
  ASSERT_EQ(picture.width, kWidth);
  ASSERT_EQ(picture.height, kHeight);
  CameraPose camera = SceneCamera();
  // Background: the left edge half-way up, where nothing of the board reaches.
  Vec3 background = picture.Around({4, kHeight * 0.5f});
  for (const Expected& e : FirstLevel()) {
    Vec3 screen = WorldToScreenPoint(camera, kWidth, kHeight, e.world);
    SCOPED_TRACE(mode + ": " + e.what + " at pixel (" + std::to_string(screen.x) + ", " +
                 std::to_string(screen.y) + ")");
    // Checked before x and y, because a point behind the camera can still project to coordinates
    // within the picture.
    ASSERT_GT(screen.z, 0) << "behind the camera";
    ASSERT_TRUE(screen.x >= 0 && screen.x < kWidth && screen.y >= 0 && screen.y < kHeight) << "off screen";
    Vec3 seen = picture.Around(screen.xy());
    // Lighting moves a colour, but it must stay nearer the material than the background is.
    EXPECT_LT(ColorDistance(seen, e.color), 0.25f)
        << "drawn (" << seen.x << ", " << seen.y << ", " << seen.z << "), material (" << e.color.x << ", "
        << e.color.y << ", " << e.color.z << ")";
    // The fixed limit alone isn't enough: a colour 0.20 from the material passes it, yet fails
    // here if the background is only 0.15 away.
    EXPECT_LT(ColorDistance(seen, e.color), ColorDistance(background, e.color));
    EXPECT_GT(ColorDistance(seen, background), 0.06f) << "indistinguishable from the background";
  }
}

// The HUD label's rectangle and colour, from the scene dump of the same run.
void CheckLabel(const std::string& pictureFile, const std::string& dumpFile) {
  std::ifstream in(dumpFile);
  auto dump = nlohmann::json::parse(in);
  std::optional<nlohmann::json> label;
  for (const auto& o : dump.at("objects")) {
    const std::string& path = o.at("path");
    if (path.size() >= 6 && path.substr(path.size() - 6) == "/Level" && o.contains("worldRect") &&
        o.contains("text"))
      label = o;
  }
  ASSERT_TRUE(label) << "no HUD level label in the dump";
  ASSERT_TRUE(label->at("active").get<bool>());
  Picture picture = Picture::Load(pictureFile);
  ASSERT_FALSE(picture.Empty());
  auto r = label->at("worldRect");
  auto c = label->at("color");
  Vec3 ink{c[0].get<float>(), c[1].get<float>(), c[2].get<float>()};
  int inked = 0, total = 0;
  // The rectangle is read as x, y, width, height, with y counted from the bottom as At expects.
  // Both ends are truncated and the end is left out: x 200.6 and width 40 visit columns 200 to
  // 239.
  for (int y = static_cast<int>(r[1].get<float>());
       y < static_cast<int>(r[1].get<float>() + r[3].get<float>()); ++y)
    for (int x = static_cast<int>(r[0].get<float>());
         x < static_cast<int>(r[0].get<float>() + r[2].get<float>()); ++x) {
      // At does no bounds check; pixels outside the picture are also kept out of total.
      if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) continue;
      ++total;
      if (ColorDistance(picture.At(x, y), ink) < 0.12f) ++inked;
    }
  // The two limits work together: of 2000 pixels, 151 to 999 must be near the label's colour, so
  // neither a missing text nor a solid block passes.
  EXPECT_GT(inked, 150) << "the label \"" << label->at("text").get<std::string>() << "\" shows " << inked
                        << " pixels of its colour";
  EXPECT_LT(inked, total / 2) << "the label's rectangle is filled, not lettered";
}

// Each test gets its own folder for screenshots, dump and save; TearDown also runs after a fatal
// assertion, so the folder goes even when a test fails.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = TempDir("render"); }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::filesystem::path dir_;
};

TEST_F(RenderTest, WindowDrawsTheFirstLevel) {
  const char* display = std::getenv("DISPLAY");
  // An unset or empty DISPLAY fails the test; it is not skipped.
  ASSERT_TRUE(display && *display)
      << "no display: run the tests under a virtual display (scripts/test uses xvfb-run)";
  ProgramResult run = RunProgram({"--frames", "120", "--size", "540x960", "--screenshot", Path("window.png"),
                                  "--save-dir", Path("save")});
  ASSERT_EQ(run.status, 0) << run.err;
  CheckPicture(Path("window.png"), "window");
}

TEST_F(RenderTest, HeadlessScreenshotDrawsTheFirstLevelAndItsLabel) {
  ProgramResult run =
      RunProgram({"--headless", "--frames", "120", "--size", "540x960", "--screenshot", Path("headless.png"),
                  "--dump", Path("dump.json"), "--save-dir", Path("save")});
  ASSERT_EQ(run.status, 0) << run.err;
  // A fatal assertion inside CheckPicture ends only that function, so the label is still checked
  // afterwards.
  CheckPicture(Path("headless.png"), "headless");
  CheckLabel(Path("headless.png"), Path("dump.json"));
}

// --vision writes the same frame as a viewer of that colour vision sees it, pixel by pixel.
TEST_F(RenderTest, HeadlessScreenshotInASimulatedVision) {
  std::vector<std::string> run = {"--headless", "--frames",   "60",        "--size",
                                  "540x960",    "--save-dir", Path("save")};
  auto shot = [&](const std::string& file, const std::string& vision) {
    std::vector<std::string> args = run;
    for (const std::string& a : {std::string("--screenshot"), Path(file), std::string("--vision"), vision})
      args.push_back(a);
    ProgramResult r = RunProgram(args);
    // This leaves only the lambda, so the later shots still run; a picture that can't be read is
    // caught by the Empty check below.
    ASSERT_EQ(r.status, 0) << r.err;
  };
  shot("normal.png", "normal");
  shot("deuteranope.png", "deuteranope");
  shot("greyscale.png", "greyscale");
  Picture normal = Picture::Load(Path("normal.png")), deut = Picture::Load(Path("deuteranope.png")),
          grey = Picture::Load(Path("greyscale.png"));
  ASSERT_FALSE(normal.Empty() || deut.Empty() || grey.Empty());
  int off = 0, coloured = 0;
  for (int y = 0; y < kHeight; y += 7)
    for (int x = 0; x < kWidth; x += 7) {
      Vec3 c = normal.At(x, y), expected = SimulateVision(c, Vision::Deuteranope), seen = deut.At(x, y);
      // Both screenshots are rounded to 8 bits, so an exact match can't be asked. One step off in
      // all three channels is a distance of about 1.7/255 and passes; two steps in all three,
      // about 3.5/255, count as off.
      off += ColorDistance(seen, expected) > 3.0f / 255;
      Vec3 g = grey.At(x, y);
      EXPECT_TRUE(g.x == g.y && g.y == g.z) << "greyscale at " << x << ", " << y;
      coloured += std::fabs(c.x - c.y) > 0.1f;
    }
  EXPECT_EQ(off, 0) << "deuteranope pixels that are not the simulated normal ones";
  // Without enough samples whose red and green differ clearly, a grey frame could pass the
  // comparisons above without showing that the simulation did anything.
  EXPECT_GT(coloured, 100) << "the frame has colours to simulate";
}

}  // namespace
}  // namespace vt::test
