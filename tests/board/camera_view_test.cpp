// The shipped framing: the camera keeps the box, the target pattern and the tray's pieces in view on every
// window shape, a 3 x 3 box fills half a phone's width, the HUD keeps clear of the play and of the corner
// kept for a settings button, and a press anywhere in a tray slot takes its piece.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "board/Brick.h"
#include "board/GridPlace.h"
#include "flow/Configuration.h"
#include "flow/Encryptor.h"
#include "interface/GUIScreen.h"
#include "pieces/BricksParent.h"
#include "platform/camera/Camera.h"
#include "platform/physics/Physics.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "support/Uses.h"

namespace vt {
namespace {

// The shipped scene on level 10 of the list (a full 3 x 3 box, bricks placed, three pieces in the
// tray), built, slid in and the HUD open.
class ShippedScene : public ::testing::Test {
 protected:
  void SetUp() override {
    saveDir_ = std::filesystem::temp_directory_path() / ("vantrel-framing-" + std::to_string(::getpid()));
    std::filesystem::remove_all(saveDir_);
    Storage::SetPersistentDataPath(saveDir_.string());
    ASSERT_TRUE(Storage::WriteFileAtomic(saveDir_.string() + "/VantrelData",
                                         Encryptor::EncryptBase64("{\"Level\":10}")));
    resources_ = std::make_unique<Resources>(VANTREL_DATA_DIR);
    Configuration::UnloadAll();
    uses.Data(resources_.get());
    rt_ = std::make_unique<Runtime>();
    resources_->LoadScene("Main", rt_->GetScene());
    for (int i = 0; i < 180; ++i) rt_->Step(1.0 / 60);
  }
  void TearDown() override {
    rt_.reset();
    Configuration::UnloadAll();
    uses.Data(nullptr);
    resources_.reset();
    std::filesystem::remove_all(saveDir_);
  }
  void Resize(int w, int h) {
    rt_->Screen().width = w;
    rt_->Screen().height = h;
    rt_->Screen().safeArea = Rect{0, 0, static_cast<float>(w), static_cast<float>(h)};
    rt_->Step(1.0 / 60);  // the canvases lay themselves out again
  }
  // The screen rectangle (pixels) of world points seen by the main camera.
  static Rect OnScreen(const std::vector<Vec3>& points) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (Vec3 p : points) {
      Vec3 s = Camera::Main()->WorldToScreenPoint(p);
      x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
  }
  // A box in the world, by its centre, half size in x and y and its depth range.
  static Rect BoxOnScreen(Vec3 centre, Vec2 half, float zNear, float zFar) {
    std::vector<Vec3> corners;
    for (float z : {zNear, zFar})
      for (float dx : {-half.x, half.x})
        for (float dy : {-half.y, half.y}) corners.push_back({centre.x + dx, centre.y + dy, z});
    return OnScreen(corners);
  }
  // The 3 x 3 box: places 1 unit apart round (0, -1), the floor at -0.25, the walls' rim 1 unit nearer.
  static Rect Box() { return BoxOnScreen({0, -1, 0}, {1.5f, 1.5f}, -1.25f, -0.25f); }
  GameObject* Find(const std::string& name) {
    for (GameObject* go : rt_->GetScene().AllObjects(false))
      if (go->Name() == name) return go;
    return nullptr;
  }
  // The pattern's card, from its object and mesh size (2.3 square, at the decoration's position).
  Rect Card() {
    GameObject* card = Find("Card");
    EXPECT_NE(card, nullptr);
    Vec3 p = card ? card->GetTransform().Position() : Vec3{0, 4, 0};
    return BoxOnScreen(p, {1.15f, 1.15f}, p.z - 0.05f, p.z + 0.05f);
  }
  // The tray's card behind the slots.
  Rect Tray() {
    GameObject* tray = Find("Visual");
    EXPECT_NE(tray, nullptr);
    Vec3 p = tray ? tray->GetTransform().Position() : Vec3{};
    return BoxOnScreen(p, {3.1f, 0.875f}, p.z - 0.15f, p.z + 0.15f);
  }
  // Screen rectangles of everything the HUD draws.
  std::vector<std::pair<std::string, Rect>> Hud() {
    std::vector<std::pair<std::string, Rect>> out;
    for (GameObject* go : rt_->GetScene().AllObjects(false))
      if (GUIScreen* screen = go->GetComponent<GUIScreen>();
          screen && screen->GUIScreenType == GUIScreenType::Gameplay)
        for (Graphic* g : screen->Owner().GetComponentsInChildren<Graphic>()) {
          if (g->Owner().Name().rfind("Turn", 0) == 0) continue;  // the tray's turn badges belong on the tray
          Vec3 c[4];
          g->GetRectTransform()->GetWorldCorners(c);
          out.push_back(
              {g->Owner().Name(), Rect::MinMax(std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y),
                                               std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y))});
        }
    return out;
  }

  std::filesystem::path saveDir_;
  std::unique_ptr<Resources> resources_;
  std::unique_ptr<Runtime> rt_;
  vt::test::Uses uses;
};

struct Shape {
  const char* name;
  int w, h;
};

TEST_F(ShippedScene, ThreeByThreeBoxFillsHalfAPhonesWidth) {
  for (Shape s : {Shape{"9:16", 540, 960}, Shape{"9:19.5", 540, 1170}, Shape{"9:16 large", 1080, 1920},
                  Shape{"9:19.5 large", 1170, 2535}}) {
    SCOPED_TRACE(s.name);
    Resize(s.w, s.h);
    Rect box = Box();
    EXPECT_GE(box.width / s.w, 0.5f);
    // The pattern above, the tray below, both on screen and clear of the box.
    Rect card = Card(), tray = Tray();
    Rect screen{0, 0, static_cast<float>(s.w), static_cast<float>(s.h)};
    for (Rect r : {box, card, tray})
      EXPECT_TRUE(r.XMin() >= 0 && r.YMin() >= 0 && r.XMax() <= screen.width && r.YMax() <= screen.height)
          << "(" << r.XMin() << ", " << r.YMin() << ") - (" << r.XMax() << ", " << r.YMax() << ")";
    EXPECT_GT(card.YMin(), box.YMax());
    EXPECT_LT(tray.YMax(), box.YMin() + 0.02f * s.h) << "the tray may only tuck under the box's rim";
  }
}

TEST_F(ShippedScene, HudKeepsClearOfThePatternBoxAndTrayAndLeavesTheTopRightCornerToTheGear) {
  for (Shape s : {Shape{"9:16", 540, 960}, Shape{"9:19.5", 540, 1170}, Shape{"9:21", 540, 1260},
                  Shape{"3:4", 768, 1024}, Shape{"1:1", 600, 600}, Shape{"16:9", 1280, 720}}) {
    SCOPED_TRACE(s.name);
    Resize(s.w, s.h);
    std::vector<std::pair<std::string, Rect>> hud = Hud();
    ASSERT_GE(hud.size(), 5u) << "label, bar, stars, moves";
    Rect card = Card(), box = Box(), tray = Tray();
    // The corner kept for the settings gear: 8% of the shorter side, at least 44 pixels, square.
    float side = std::max(44.0f, 0.08f * std::min(s.w, s.h));
    Rect corner{s.w - side, s.h - side, side, side};
    auto isGear = [](const std::string& name) { return name == "Gear" || name == "Hub"; };
    Rect gear{};
    for (const auto& [name, r] : hud)
      if (name == "Gear") gear = r;
    ASSERT_TRUE(gear.Overlaps(corner)) << "the gear sits in the top-right corner";
    for (const auto& [name, r] : hud) {
      EXPECT_FALSE(r.Overlaps(card)) << name << " lies on the pattern";
      EXPECT_FALSE(r.Overlaps(box)) << name << " lies on the box";
      EXPECT_FALSE(r.Overlaps(tray)) << name << " lies on the tray";
      if (!isGear(name)) {
        EXPECT_FALSE(r.Overlaps(corner)) << name << " takes the top-right corner";
        EXPECT_FALSE(r.Overlaps(gear)) << name << " lies under the gear";
      }
      EXPECT_TRUE(r.XMin() >= 0 && r.XMax() <= s.w && r.YMin() >= 0 && r.YMax() <= s.h)
          << name << " off screen";
    }
  }
}

TEST_F(ShippedScene, APressAnywhereInATraySlotPicksItsPiece) {
  std::vector<BricksParent*> pieces;
  for (GameObject* go : rt_->GetScene().AllObjects(false))
    if (auto* piece = go->GetComponent<BricksParent>()) pieces.push_back(piece);
  ASSERT_EQ(pieces.size(), 3u);
  for (Shape s : {Shape{"9:16", 540, 960}, Shape{"16:9", 1280, 720}}) {
    SCOPED_TRACE(s.name);
    Resize(s.w, s.h);
    for (BricksParent* piece : pieces) {
      Vec3 slot = piece->StartPosition;
      // The slot's card is 1.75 x 1.5; a press a little inside its edges still takes the piece.
      for (float dx : {0.0f, -0.78f, 0.78f})
        for (float dy : {0.0f, -0.68f, 0.68f}) {
          Vec3 screen = Camera::Main()->WorldToScreenPoint({slot.x + dx, slot.y + dy, 0.15f});
          RaycastHit hit;
          ASSERT_TRUE(Physics::Raycast(Camera::Main()->ScreenPointToRay({screen.x, screen.y, 0}), hit))
              << "slot " << piece->NumberOnSpawnBoard << " at (" << dx << ", " << dy << ")";
          EXPECT_EQ(hit.object, &piece->Owner())
              << "slot " << piece->NumberOnSpawnBoard << " at (" << dx << ", " << dy << ")";
        }
    }
  }
}

TEST(CameraView, BoxPatternAndTrayStayInViewForAnyWindowShape) {
  vt::test::Uses uses;
  auto saveDir =
      std::filesystem::temp_directory_path() / ("vantrel-camera-view-" + std::to_string(::getpid()));
  std::filesystem::remove_all(saveDir);
  Storage::SetPersistentDataPath(saveDir.string());
  // Level 10 of the shipped list: a full 3 x 3 box with bricks placed and three pieces in the tray.
  ASSERT_TRUE(Storage::WriteFileAtomic(saveDir.string() + "/VantrelData",
                                       Encryptor::EncryptBase64("{\"Level\":10}")));
  Resources resources(VANTREL_DATA_DIR);
  Configuration::UnloadAll();
  uses.Data(&resources);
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

    struct WindowSize {
      int w, h;
    };
    for (WindowSize s :
         {WindowSize{540, 960}, WindowSize{1170, 2532}, WindowSize{400, 960}, WindowSize{300, 960},
          WindowSize{200, 1000}, WindowSize{800, 800}, WindowSize{1280, 720}}) {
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
  uses.Data(nullptr);
  std::filesystem::remove_all(saveDir);
}

}  // namespace
}  // namespace vt
