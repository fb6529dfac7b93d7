// Redrawing only what changed must give the picture a whole redraw gives: the game plays a 3 x 3 level
// (the box comes in, a piece is picked, dragged into the box and let go, the progress bar fills) and
// every frame of a renderer that keeps its picture is compared with a renderer that draws it all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/GameSession.h"
#include "app/Offscreen.h"
#include "app/run_program.h"
#include "flow/Encryptor.h"
#include "platform/camera/Camera.h"
#include "platform/input/InputState.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Runtime.h"
#include "render/Gl.h"
#include "render/Renderer.h"

namespace vt::test {
namespace {

constexpr int kWidth = 540, kHeight = 960;

// The index of the first level whose box is 3 x 3.
int First3x3Level() {
  auto doc = [](const std::string& relative) {
    std::ifstream in(std::string(VANTREL_DATA_DIR) + "/" + relative);
    return nlohmann::json::parse(in);
  };
  const nlohmann::json levels = doc("_Configuration/LevelsConfiguration.json").at("AllLevels");
  for (size_t i = 0; i < levels.size(); ++i) {
    const nlohmann::json pattern = doc(levels[i].get<std::string>() + ".json").at("WinningPattern");
    if (pattern.at("width") == 3 && pattern.at("height") == 3) return static_cast<int>(i);
  }
  return -1;
}

// A single-sampled framebuffer with depth, like a window's back buffer.
struct Target {
  GLuint fbo = 0, color = 0, depth = 0;
  Target() {
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &color);
    glGenRenderbuffers(1, &depth);
    ok = AttachRenderbuffers(fbo, color, depth, 0, kWidth, kHeight);
  }
  ~Target() {
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &color);
    glDeleteRenderbuffers(1, &depth);
  }
  bool ok = false;
};

TEST(PartialRedraw, GivesTheSamePictureAsAWholeRedraw) {
  std::string error;
  auto context = OffscreenContext::Create(kWidth, kHeight, &error);
  ASSERT_TRUE(context) << error;
  int level = First3x3Level();
  ASSERT_GE(level, 0) << "no 3 x 3 level in the data";
  std::filesystem::path saveDir = TempDir("partial");
  {
    // Past the tutorials, on that level.
    nlohmann::json save = {{"Level", level},   {"tutorialDone", true},  {"ActualTheme", 0},
                           {"musicOn", true},  {"sfxOn", true},         {"hapticOn", true},
                           {"appQuitTime", 0}, {"finishedTutorials", 3}};
    std::ofstream(saveDir / "VantrelData") << Encryptor::EncryptBase64(save.dump());
  }

  Options options;
  options.saveDir = saveDir.string();
  options.dataDir = VANTREL_DATA_DIR;
  {
    GameSession session(options);
    Runtime& rt = session.GetRuntime();
    // Redrawn in part straight into a target that keeps its content (a back buffer never swapped), or
    // into the renderer's own picture, then put whole into a target whose content is lost in between.
    auto direct = Renderer::Create(Resources::Current(), &error);
    auto pictured = Renderer::Create(Resources::Current(), &error);
    auto whole = Renderer::Create(Resources::Current(), &error);
    ASSERT_TRUE(direct && pictured && whole) << error;
    direct->SetTargetKeepsContent(true);
    Target kept, swapped, fresh;
    ASSERT_TRUE(kept.ok && swapped.ok && fresh.ok);

    int frame = 0, redrawn = 0, partly = 0;
    std::vector<uint8_t> expected;
    auto compare = [&](const char* how, const std::vector<uint8_t>& seen) {
      int differ = 0;
      PixelRect where;
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
          size_t i = (static_cast<size_t>(y) * kWidth + x) * 4;
          for (int c = 0; c < 3; ++c)
            if (std::abs(seen[i + c] - expected[i + c]) > 3) {
              ++differ;
              where = where.Union({x, kHeight - 1 - y, x + 1, kHeight - y});
              break;
            }
        }
      ASSERT_EQ(differ, 0) << how << ", frame " << frame << ": " << differ << " pixels differ within x "
                           << where.x0 << ".." << where.x1 << ", y " << where.y0 << ".." << where.y1
                           << " (from the bottom)";
    };
    auto step = [&] {
      session.Step();
      ++frame;
      glBindFramebuffer(GL_FRAMEBUFFER, fresh.fbo);
      whole->Draw(rt.GetScene(), kWidth, kHeight);
      expected = whole->ReadPixels(kWidth, kHeight);

      glBindFramebuffer(GL_FRAMEBUFFER, kept.fbo);
      if (direct->DrawIfChanged(rt.GetScene(), kWidth, kHeight)) {
        ++redrawn;
        std::vector<PixelRect> rects = direct->ChangedRects();
        if (!(rects.size() == 1 && rects[0] == PixelRect{0, 0, kWidth, kHeight})) ++partly;
      }
      compare("drawn where it changed", direct->ReadPixels(kWidth, kHeight));  // unchanged: still right

      glBindFramebuffer(GL_FRAMEBUFFER, swapped.fbo);
      glClearColor(1, 0, 1, 1);  // what a swapped buffer may hold
      glClear(GL_COLOR_BUFFER_BIT);
      pictured->DrawIfChanged(rt.GetScene(), kWidth, kHeight, true);
      compare("from the picture kept", pictured->ReadPixels(kWidth, kHeight));
    };
    for (int i = 0; i < 90; ++i) step();  // the level builds and the box comes in
    if (HasFatalFailure()) return;

    InputState& input = rt.Input();
    auto toScreen = [](Vec3 world) { return Camera::Main()->WorldToScreenPoint(world).xy(); };
    std::optional<Vec3> slot = GameSession::SlotPosition(0);
    ASSERT_TRUE(slot && Camera::Main()) << "no piece in tray slot 0";
    input.SetMousePosition(toScreen(*slot));
    step();
    input.SetMouseButton(true);
    for (int i = 0; i < 10; ++i) step();  // held: a pick, not a tap
    for (int i = 0; i < 60 && !HasFatalFailure(); ++i) {
      float t = static_cast<float>(i) / 59;
      Vec3 from = *slot, to{0, 0, -1};  // from the tray to the top row, where the pattern wants it
      input.SetMousePosition(toScreen(from + (to - from) * t));
      step();
    }
    input.SetMouseButton(false);
    for (int i = 0; i < 90 && !HasFatalFailure(); ++i) step();  // it lands, sparkles, the bar fills
    EXPECT_GT(partly, 20) << "too few frames were redrawn in part to tell anything (" << redrawn << " drawn)";
    session.Quit();
  }
  std::filesystem::remove_all(saveDir);
}

}  // namespace
}  // namespace vt::test
