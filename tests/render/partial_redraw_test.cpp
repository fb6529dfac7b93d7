// Redrawing only what changed must give the picture a whole redraw gives: the game plays a 3 x 3 level
// (the box comes in, a piece is picked, dragged over the box, lighting the places under it, and let go,
// the progress bar fills) and every frame of a renderer that redraws in part is compared with a renderer
// that draws it all: in framebuffers, and as a real window shows it. Most frames of the drag and of the
// landing put back a still scene the renderer kept and draw only what moves over it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/GameSession.h"
#include "app/Offscreen.h"
#include "app/WindowPresenter.h"
#include "app/run_program.h"
#include "flow/Encryptor.h"
#include "flow/GameManager.h"
#include "platform/camera/Camera.h"
#include "platform/input/InputState.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Runtime.h"
#include "render/Gl.h"
#include "render/Renderer.h"
#include "render/window_pixels.h"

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

// Pixels, top row first (RGBA), that differ by more than a rounding from those expected.
void ExpectSamePicture(const std::vector<uint8_t>& seen, const std::vector<uint8_t>& expected,
                       const std::string& how, int width = kWidth, int height = kHeight) {
  ASSERT_EQ(seen.size(), expected.size()) << how;
  int differ = 0;
  PixelRect where;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      size_t i = (static_cast<size_t>(y) * width + x) * 4;
      for (int c = 0; c < 3; ++c)
        if (std::abs(seen[i + c] - expected[i + c]) > 3) {
          ++differ;
          where = where.Union({x, height - 1 - y, x + 1, height - y});
          break;
        }
    }
  ASSERT_EQ(differ, 0) << how << ": " << differ << " pixels differ within x " << where.x0 << ".." << where.x1
                       << ", y " << where.y0 << ".." << where.y1 << " (from the bottom)";
}

// A real window whose frames are shown rectangle by rectangle (a software rasteriser on X11), the game in
// it and two renderers: one redraws where it changed and is shown, the other draws whole.
struct ShownWindow {
  ShownWindow(const Options& options, Uint32 flags) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      skip = std::string("no display: ") + SDL_GetError();
      return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window = SDL_CreateWindow("partial redraw", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | flags);
    context = window ? SDL_GL_CreateContext(window) : nullptr;
    std::string error;
    if (context && IsX11Window(window)) {
      session = std::make_unique<GameSession>(options);
      shown = Renderer::Create(Resources::Current(), &error);
      whole = Renderer::Create(Resources::Current(), &error);
      if (shown && whole) presenter = WindowPresenter::For(window, shown->Software());
    }
    if (!presenter || !presenter->KeepsBackBuffer()) {
      skip = "this window is shown by swapping buffers (covered by the framebuffer test)" + error;
      return;
    }
    // Both draw straight into the back buffer: a window's buffer is rasterised a hair differently from
    // a framebuffer of the renderer's own (it is stored upside down), enough to move a grain.
    shown->SetTargetKeepsContent(true);
    whole->SetTargetKeepsContent(true);
    for (int i = 0; i < 20; ++i) {  // the window is mapped and shown
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
      }
      SDL_Delay(5);
    }
  }
  ~ShownWindow() {
    if (session) session->Quit();
    session.reset();
    presenter.reset();
    shown.reset();
    whole.reset();
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
  Runtime& GetRuntime() { return session->GetRuntime(); }

  std::string skip;  // why there is no such window here
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::unique_ptr<GameSession> session;
  std::unique_ptr<Renderer> shown, whole;
  std::unique_ptr<WindowPresenter> presenter;
};

// The game on the first 3 x 3 level, past the tutorials, in a save folder of its own.
class PartialRedraw : public ::testing::Test {
 protected:
  void SetUp() override {
    int level = First3x3Level();
    ASSERT_GE(level, 0) << "no 3 x 3 level in the data";
    saveDir_ = TempDir("partial");
    nlohmann::json save = {{"Level", level},   {"tutorialDone", true},  {"ActualTheme", 0},
                           {"musicOn", true},  {"sfxOn", true},         {"hapticOn", true},
                           {"appQuitTime", 0}, {"finishedTutorials", 3}};
    std::ofstream(saveDir_ / "VantrelData") << Encryptor::EncryptBase64(save.dump());
    options_.saveDir = saveDir_.string();
    options_.dataDir = VANTREL_DATA_DIR;
  }
  void TearDown() override { std::filesystem::remove_all(saveDir_); }

  // Steps the game through the play, calling frame after each step (which may fail fatally to stop).
  void Play(GameSession& session, const std::function<void(int)>& frame) {
    int count = 0;
    auto step = [&] {
      session.Step();
      frame(++count);
    };
    for (int i = 0; i < 90 && !HasFatalFailure(); ++i) step();  // the level builds and the box comes in
    if (HasFatalFailure()) return;
    InputState& input = session.GetRuntime().Input();
    auto toScreen = [](Vec3 world) { return Camera::Main()->WorldToScreenPoint(world).xy(); };
    std::optional<Vec3> slot = GameSession::SlotPosition(0);
    ASSERT_TRUE(slot && Camera::Main()) << "no piece in tray slot 0";
    input.SetMousePosition(toScreen(*slot));
    step();
    input.SetMouseButton(true);
    for (int i = 0; i < 10 && !HasFatalFailure(); ++i) step();  // held: a pick, not a tap
    for (int i = 0; i < 60 && !HasFatalFailure(); ++i) {
      float t = static_cast<float>(i) / 59;
      Vec3 from = *slot, to{0, 0, -1};  // from the tray to the top row, where the pattern wants it
      input.SetMousePosition(toScreen(from + (to - from) * t));
      step();
    }
    input.SetMouseButton(false);
    letGo_ = true;
    for (int i = 0; i < 90 && !HasFatalFailure(); ++i) step();  // it lands, sparkles, the bar fills
  }

  std::filesystem::path saveDir_;
  Options options_;
  bool letGo_ = false;  // the piece is let go: the frames since are its landing
};

// Frames a renderer drew over the still scene it kept, while the piece was held and after it was let go.
struct KeptFrames {
  int held = 0, landing = 0;
  void Count(const Renderer& renderer, bool letGo) {
    int now = renderer.FramesOverKeptScene();
    (letGo ? landing : held) += now - seen;
    seen = now;
  }
  int seen = 0;
};

TEST_F(PartialRedraw, GivesTheSamePictureAsAWholeRedraw) {
  std::string error;
  auto context = OffscreenContext::Create(kWidth, kHeight, &error);
  ASSERT_TRUE(context) << error;
  GameSession session(options_);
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

  int redrawn = 0, partly = 0;
  KeptFrames directKept, picturedKept;
  Play(session, [&](int frame) {
    glBindFramebuffer(GL_FRAMEBUFFER, fresh.fbo);
    whole->Draw(rt.GetScene(), kWidth, kHeight);
    std::vector<uint8_t> expected = whole->ReadPixels(kWidth, kHeight);

    glBindFramebuffer(GL_FRAMEBUFFER, kept.fbo);
    if (direct->DrawIfChanged(rt.GetScene(), kWidth, kHeight)) {
      ++redrawn;
      std::vector<PixelRect> rects = direct->ChangedRects();
      if (!(rects.size() == 1 && rects[0] == PixelRect{0, 0, kWidth, kHeight})) ++partly;
    }
    // Also when nothing was drawn: the kept picture must still be right.
    directKept.Count(*direct, letGo_);
    ExpectSamePicture(direct->ReadPixels(kWidth, kHeight), expected,
                      "drawn where it changed, frame " + std::to_string(frame));
    if (HasFatalFailure()) return;

    glBindFramebuffer(GL_FRAMEBUFFER, swapped.fbo);
    glClearColor(1, 0, 1, 1);  // what a swapped buffer may hold
    glClear(GL_COLOR_BUFFER_BIT);
    pictured->DrawIfChanged(rt.GetScene(), kWidth, kHeight, true);
    picturedKept.Count(*pictured, letGo_);
    ExpectSamePicture(pictured->ReadPixels(kWidth, kHeight), expected,
                      "from the picture kept, frame " + std::to_string(frame));
  });
  EXPECT_GT(partly, 20) << "too few frames were redrawn in part to tell anything (" << redrawn << " drawn)";
  for (const auto& [frames, how] :
       {std::pair{directKept, "drawn where it changed"}, {picturedKept, "pictured"}}) {
    EXPECT_GT(frames.held, 40) << how << ": too few frames of the drag drawn over the still scene kept";
    EXPECT_GT(frames.landing, 10) << how << ": too few frames of the landing drawn over the still scene kept";
  }
  session.Quit();
}

// The Symbols switch flipped during play: every brick's symbol goes and comes back in one frame, and the
// redraw in part still draws what a whole redraw draws, redrawing only around the bricks.
TEST_F(PartialRedraw, FlippingTheSymbolsGivesTheSamePictureAsAWholeRedraw) {
  std::string error;
  auto context = OffscreenContext::Create(kWidth, kHeight, &error);
  ASSERT_TRUE(context) << error;
  GameSession session(options_);
  Runtime& rt = session.GetRuntime();
  auto direct = Renderer::Create(Resources::Current(), &error);
  auto whole = Renderer::Create(Resources::Current(), &error);
  ASSERT_TRUE(direct && whole) << error;
  direct->SetTargetKeepsContent(true);
  Target kept, fresh;
  ASSERT_TRUE(kept.ok && fresh.ok);
  for (int i = 0; i < 120; ++i) session.Step();  // the level builds, the box comes in and settles
  GameManager* manager = GameManager::CachedInstance();
  ASSERT_NE(manager, nullptr);
  for (int frame = 0; frame < 12 && !HasFatalFailure(); ++frame) {
    if (frame == 4 || frame == 8) manager->SetSymbolsOn(frame == 8);
    session.Step();
    glBindFramebuffer(GL_FRAMEBUFFER, fresh.fbo);
    whole->Draw(rt.GetScene(), kWidth, kHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, kept.fbo);
    bool drawn = direct->DrawIfChanged(rt.GetScene(), kWidth, kHeight);
    if (frame == 4 || frame == 8) {
      EXPECT_TRUE(drawn) << "the symbols changed, frame " << frame;
      for (const PixelRect& r : direct->ChangedRects())
        EXPECT_FALSE(r == (PixelRect{0, 0, kWidth, kHeight})) << "only the bricks' pixels, frame " << frame;
    }
    ExpectSamePicture(direct->ReadPixels(kWidth, kHeight), whole->ReadPixels(kWidth, kHeight),
                      "symbols " + std::string(manager->Progress.symbolsOn ? "on" : "off") + ", frame " +
                          std::to_string(frame));
  }
  session.Quit();
}

TEST_F(PartialRedraw, AWindowShowsWhatAWholeRedrawDraws) {
  ShownWindow w(options_, 0);
  if (!w.skip.empty()) GTEST_SKIP() << w.skip;
  // Each frame: drawn where it changed and those rectangles shown; then, on the same back buffer
  // (rasterised just like it), drawn whole by another renderer: what the window shows must match.
  Runtime& rt = w.GetRuntime();
  bool first = true;
  KeptFrames kept;
  Play(*w.session, [&](int frame) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (w.shown->DrawIfChanged(rt.GetScene(), kWidth, kHeight, first))
      first ? w.presenter->PresentAll() : w.presenter->Present(w.shown->ChangedRects());
    first = false;
    kept.Count(*w.shown, letGo_);
    bool check = frame % 5 == 0 || frame > 160;  // every fifth frame, then all of the landing
    std::vector<uint8_t> onScreen;
    if (check) onScreen = WindowPixels(w.window, kWidth, kHeight);
    w.whole->Draw(rt.GetScene(), kWidth, kHeight);  // every frame: a new backdrop fades in frame by frame
    if (check)
      ExpectSamePicture(onScreen, w.whole->ReadPixels(kWidth, kHeight),
                        "the window, frame " + std::to_string(frame));
  });
  EXPECT_GT(kept.held, 40) << "too few frames of the drag drawn over the still scene kept";
  EXPECT_GT(kept.landing, 10) << "too few frames of the landing drawn over the still scene kept";
}

// The window is resized during play, larger and smaller, to landscape and square and back, once while
// the window manager changes it again before the frame is drawn: no X error, and after each resize the
// window shows what a whole redraw at its new size draws.
TEST_F(PartialRedraw, AResizedWindowShowsWhatAWholeRedrawDrawsAtItsNewSize) {
  ShownWindow w(options_, SDL_WINDOW_RESIZABLE);
  if (!w.skip.empty()) GTEST_SKIP() << w.skip;
  NoteXErrors();
  struct Resize {
    int frame, width, height;
    const char* what;
    int thenWidth = 0, thenHeight = 0;  // what the window manager makes of it before the frame is drawn
  };
  const Resize resizes[] = {
      {30, 900, 600, "larger, landscape"},
      {60, 700, 1000, "larger"},
      {95, 400, 700, "smaller"},
      {120, 600, 600, "square"},
      {150, 500, 520, "smaller, then smaller still before the frame is drawn", 420, 380},
      {165, 700, 560, "larger, then larger still before the frame is drawn", 760, 620},
      {185, 540, 960, "back"},
  };
  Runtime& rt = w.GetRuntime();
  int drawW = kWidth, drawH = kHeight, sinceResize = 100;
  bool resized = false, redraw = true, raced = false;
  const char* what = "at first";
  int keptBefore = 0, keptChecked = 0;  // frames over a kept still scene checked soon after a resize
  Play(*w.session, [&](int frame) {
    const Resize* resize = nullptr;
    for (const Resize& r : resizes)
      if (r.frame == frame) resize = &r;
    if (resize) SDL_SetWindowSize(w.window, resize->width, resize->height);
    // As the desktop window does: a size event measures the window anew.
    for (int i = 0; i < (resize ? 40 : 1); ++i) {
      SDL_Event e;
      while (SDL_PollEvent(&e))
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          SDL_GL_GetDrawableSize(w.window, &drawW, &drawH);
          ScreenInfo& screen = rt.Screen();
          screen.width = drawW;
          screen.height = drawH;
          screen.safeArea = Rect{0, 0, static_cast<float>(drawW), static_cast<float>(drawH)};
          resized = true;
        }
      if (resize && drawW == resize->width && drawH == resize->height) break;
      if (resize) SDL_Delay(5);
    }
    if (resize) {
      ASSERT_EQ(drawW, resize->width) << resize->what;
      ASSERT_EQ(drawH, resize->height) << resize->what;
      what = resize->what;
      sinceResize = 0;
    }
    raced = resize && resize->thenWidth;
    if (raced) {
      ASSERT_TRUE(ResizeBehindSdl(w.window, resize->thenWidth, resize->thenHeight)) << what;
    }

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (resized) {
      w.presenter->Resized(drawW, drawH);
      w.shown->TargetLost();
      redraw = true;
      resized = false;
    }
    if (w.shown->DrawIfChanged(rt.GetScene(), drawW, drawH, redraw) &&
        !(redraw ? w.presenter->PresentAll() : w.presenter->Present(w.shown->ChangedRects())))
      w.shown->TargetLost();
    redraw = false;
    std::string error;
    ASSERT_EQ(XErrorsNoted(w.window, &error), 0) << what << ", frame " << frame << ": " << error;

    // Right after each resize, then every fifth frame; not in the frame the window changed under it.
    bool check = !raced && (++sinceResize <= 4 || frame % 5 == 0);
    int keptNow = w.shown->FramesOverKeptScene();
    if (check && sinceResize <= 4 && keptNow > keptBefore) ++keptChecked;
    keptBefore = keptNow;
    std::vector<uint8_t> onScreen;
    if (check) onScreen = WindowPixels(w.window, drawW, drawH);
    w.whole->Draw(rt.GetScene(), drawW, drawH);
    if (check)
      ExpectSamePicture(onScreen, w.whole->ReadPixels(drawW, drawH),
                        std::string("the window ") + what + " (" + std::to_string(drawW) + " x " +
                            std::to_string(drawH) + "), frame " + std::to_string(frame),
                        drawW, drawH);
  });
  // The still scene is kept anew at each new size while the piece is dragged and lands.
  EXPECT_GE(keptChecked, 4) << "too few frames over a still scene kept at a new size were checked";
}

}  // namespace
}  // namespace vt::test
