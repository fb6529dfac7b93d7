// The shipped scene's Example screen closed by a click on its button: the button's wired call takes the
// interface input lock (so a double tap lands nowhere) and the screen's own listener removes it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "flow/Configuration.h"
#include "interface/ExampleController.h"
#include "interface/ExampleGUIScreen.h"
#include "interface/GUIManager.h"
#include "interface/GUIScreen.h"
#include "interface/Orv_GUIEventSystemLock.h"
#include "platform/input/InputState.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "support/Uses.h"

namespace vt {
namespace {

// Opens the screen through its controller, closes it with pointer input alone, then checks both
// effects of that one click and waits for the lock to run out.
TEST(ExampleScreenScenario, ClickingCloseLocksInterfaceInputBrieflyAndRemovesTheScreen) {
  vt::test::Uses uses;
  // The process id keeps test processes that run at the same time out of each other's folder.
  auto saveDir =
      std::filesystem::temp_directory_path() / ("vantrel-example-click-" + std::to_string(::getpid()));
  std::filesystem::remove_all(saveDir);
  Storage::SetPersistentDataPath(saveDir.string());
  Resources resources(VANTREL_DATA_DIR);
  Configuration::UnloadAll();
  uses.Data(&resources);
  {
    // Lives in its own block so that the scene is gone before the configuration is unloaded and
    // the resources are taken out of use.
    Runtime rt;
    resources.LoadScene("Main", rt.GetScene());
    auto step = [&](int frames) {
      for (int i = 0; i < frames; ++i) rt.Step(1.0 / 60);
    };
    step(10);
    auto* controller = rt.GetScene().FindObjectOfType<ExampleController>();
    ASSERT_NE(controller, nullptr);
    controller->ShowExampleGUI();
    step(30);  // faded in
    // This pointer and the button's are both borrowed from the open screen, so neither is used
    // once the click has closed it.
    GUIScreen* screen = GUIManager::Instance()->AllOpenedUIScreens.back().get();
    ASSERT_EQ(screen->GUIScreenType, GUIScreenType::Example);
    Button* close = screen->Owner().GetComponent<ExampleGUIScreen>()->CloseButton.get();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->onClick.ListenerCount(), 2) << "the wired ButtonOnClick and the screen's own close";

    Rect r = close->Owner().GetComponent<RectTransform>()->GetWorldRect();
    Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
    rt.Input().SetMousePosition(centre);
    // Press and release each get a step, so one frame runs with the button down and the next with
    // it up.
    rt.Input().SetMouseButton(true);
    step(1);
    rt.Input().SetMouseButton(false);
    step(1);

    auto* lock = Orv_GUIEventSystemLock::instance();
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(lock->locked);
    EXPECT_FALSE(rt.GetScene().FindObjectOfType<EventSystem>(true)->Enabled());
    for (const auto& open : GUIManager::Instance()->AllOpenedUIScreens)
      EXPECT_NE(open->GUIScreenType, GUIScreenType::Example);
    // Seconds become frames at 60 a second, cut to a whole number, with two frames to spare: a
    // timer of 0.25 gives 15 + 2 = 17.
    step(static_cast<int>(lock->lockTimer * 60) + 2);
    EXPECT_FALSE(lock->locked);
    EXPECT_TRUE(rt.GetScene().FindObjectOfType<EventSystem>(true)->Enabled());
  }
  Configuration::UnloadAll();
  uses.Data(nullptr);
  std::filesystem::remove_all(saveDir);
}

}  // namespace
}  // namespace vt
