// The shipped camera keeps the box, the target pattern and the tray's pieces in view on every window
// shape: tall phones, narrow desktop windows, squares and landscape.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "board/Brick.h"
#include "board/GridPlace.h"
#include "flow/Configuration.h"
#include "flow/Encryptor.h"
#include "platform/camera/Camera.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/Storage.h"

namespace vt {
namespace {

TEST(CameraView, BoxPatternAndTrayStayInViewForAnyWindowShape) {
  auto saveDir =
      std::filesystem::temp_directory_path() / ("vantrel-camera-view-" + std::to_string(::getpid()));
  std::filesystem::remove_all(saveDir);
  Storage::SetPersistentDataPath(saveDir.string());
  // Level 10 of the shipped list: a full 3 x 3 box with bricks placed and three pieces in the tray.
  ASSERT_TRUE(Storage::WriteFileAtomic(saveDir.string() + "/VantrelData",
                                       Encryptor::EncryptBase64("{\"Level\":10}")));
  Resources resources(VANTREL_DATA_DIR);
  Configuration::UnloadAll();
  Resources::SetCurrent(&resources);
  {
    Runtime rt;
    resources.LoadScene("Main", rt.GetScene());
    for (int i = 0; i < 180; ++i) rt.Step(1.0 / 60);  // built, slid in, tray raised

    // The reach of every place, every brick on the board, in the pattern and in the tray.
    std::vector<Vec3> corners;
    int places = 0, pieceBricks = 0;
    for (GameObject* go : rt.GetScene().AllObjects(false)) {
      bool place = go->GetComponent<GridPlace>() != nullptr;
      if (!place && !go->GetComponent<Brick>()) continue;
      places += place;
      float half = 0.5f * go->GetTransform().LossyScale().x;
      pieceBricks += !place && half < 0.4f;
      Vec3 p = go->GetTransform().Position();
      for (float dx : {-half, half})
        for (float dy : {-half, half}) corners.push_back({p.x + dx, p.y + dy, p.z});
    }
    ASSERT_EQ(places, 9);
    ASSERT_GE(pieceBricks, 6) << "the tray's three pieces";

    struct Shape {
      int w, h;
    };
    for (Shape s : {Shape{540, 960}, Shape{1170, 2532}, Shape{400, 960}, Shape{300, 960}, Shape{200, 1000},
                    Shape{800, 800}, Shape{1280, 720}}) {
      rt.Screen().width = s.w;
      rt.Screen().height = s.h;
      Camera* camera = Camera::Main();
      ASSERT_NE(camera, nullptr);
      for (Vec3 c : corners) {
        Vec3 v = camera->WorldToViewportPoint(c);
        EXPECT_TRUE(v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1)
            << s.w << "x" << s.h << ": (" << c.x << ", " << c.y << ") lands at viewport (" << v.x << ", "
            << v.y << ")";
      }
    }
    // The portrait phone screen the layout was made for keeps the authored lens.
    rt.Screen().width = 540;
    rt.Screen().height = 960;
    EXPECT_FLOAT_EQ(Camera::Main()->EffectiveFieldOfView(), Camera::Main()->fieldOfView);
  }
  Configuration::UnloadAll();
  Resources::SetCurrent(nullptr);
  std::filesystem::remove_all(saveDir);
}

}  // namespace
}  // namespace vt
