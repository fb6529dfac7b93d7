// The drop preview as the player sees it: in every theme a lit place of the box stands out from an unlit
// one (contrast of at least 3:1 on the picture), and a piece held partly off the box is shown as one that
// will not place: its lit places take the warning colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "app/Offscreen.h"
#include "app/run_program.h"
#include "board/GridController.h"
#include "board/GridPlace.h"
#include "flow/AssetsConfiguration.h"
#include "flow/Encryptor.h"
#include "pieces/BricksParent.h"
#include "pieces/DropPreview.h"
#include "platform/camera/Camera.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/input/InputState.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Runtime.h"
#include "render/Renderer.h"

namespace vt::test {
namespace {

constexpr int kWidth = 540, kHeight = 960;

// Relative luminance of an sRGB colour (0..1), and the contrast ratio of two.
float Luminance(const uint8_t* px) {
  auto lin = [](uint8_t v) {
    float c = v / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * lin(px[0]) + 0.7152f * lin(px[1]) + 0.0722f * lin(px[2]);
}
float Contrast(float a, float b) { return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f); }

// Mean luminance of a 5 x 5 patch round a world point, in pixels read top row first.
float LuminanceAt(const std::vector<uint8_t>& rgba, Vec3 world) {
  Vec3 s = Camera::Main()->WorldToScreenPoint(world);
  float sum = 0;
  int n = 0;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      int x = static_cast<int>(s.x) + dx, y = kHeight - 1 - (static_cast<int>(s.y) + dy);
      if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
      sum += Luminance(&rgba[(static_cast<size_t>(y) * kWidth + x) * 4]);
      ++n;
    }
  return n ? sum / n : 0;
}

// The first level whose box is 3 x 3 with at least two places left empty.
int EmptyishThreeByThreeLevel() {
  auto doc = [](const std::string& relative) {
    std::ifstream in(std::string(VANTREL_DATA_DIR) + "/" + relative);
    return nlohmann::json::parse(in);
  };
  const nlohmann::json levels = doc("_Configuration/LevelsConfiguration.json").at("AllLevels");
  for (size_t i = 0; i < levels.size(); ++i) {
    const nlohmann::json level = doc(levels[i].get<std::string>() + ".json");
    if (level.at("WinningPattern").at("width") != 3 || level.at("WinningPattern").at("height") != 3) continue;
    int empty = level.contains("PlacedBricks") ? 0 : 9;  // none placed in advance
    for (const auto& row :
         level.value("PlacedBricks", nlohmann::json::object()).value("rows", nlohmann::json::array()))
      for (const auto& cell : row)
        empty += cell.is_null() || (cell.is_string() && cell.get<std::string>().empty());
    if (empty >= 2) return static_cast<int>(i);
  }
  return -1;
}

class DropPreviewPicture : public ::testing::TestWithParam<int> {
 protected:
  // The first level (a 1 x 1 box) is no good: an empty 3 x 3 box is wanted, with places left unlit.
  void SetUp() override {
    int level = EmptyishThreeByThreeLevel();
    ASSERT_GE(level, 0) << "no 3 x 3 level with empty places";
    saveDir_ = TempDir("preview");
    nlohmann::json save = {{"Level", level},   {"tutorialDone", true},  {"ActualTheme", GetParam()},
                           {"musicOn", true},  {"sfxOn", true},         {"hapticOn", true},
                           {"appQuitTime", 0}, {"finishedTutorials", 3}};
    std::ofstream(saveDir_ / "VantrelData") << Encryptor::EncryptBase64(save.dump());
    options_.saveDir = saveDir_.string();
    options_.dataDir = VANTREL_DATA_DIR;
  }
  void TearDown() override { std::filesystem::remove_all(saveDir_); }
  std::filesystem::path saveDir_;
  Options options_;
};

TEST_P(DropPreviewPicture, LitPlacesStandOutAndAFailingDropShowsItsWarning) {
  std::string error;
  auto context = OffscreenContext::Create(kWidth, kHeight, &error);
  if (!context) GTEST_SKIP() << "no offscreen GL: " << error;
  GameSession session(options_);
  auto renderer = Renderer::Create(Resources::Current(), &error);
  ASSERT_TRUE(renderer) << error;
  for (int i = 0; i < 90; ++i) session.Step();
  GridController* grid = GridController::Instance();
  ASSERT_TRUE(grid && grid->Places.size() == 3 && grid->Places[0].size() == 3);
  ASSERT_LT(GetParam(), static_cast<int>(AssetsConfiguration::Instance()->Themes.size()));

  auto picture = [&] {
    context->BeginFrame();
    renderer->Draw(session.GetRuntime().GetScene(), kWidth, kHeight);
    return context->ReadFrame();
  };
  // Light the bottom-left place alone, as a brick held over it does, and compare with its neighbour.
  // Two empty places: one lit, one not.
  std::vector<GridPlace*> empty;
  for (auto& column : grid->Places)
    for (auto& place : column)
      if (place && !place->Brick()) empty.push_back(place.get());
  ASSERT_GE(empty.size(), 2u);
  GridPlace* lit = empty.front();
  GridPlace* dark = empty.back();
  lit->HighLightOn(true);
  session.Step();
  std::vector<uint8_t> rgba = picture();
  float litL = LuminanceAt(rgba, lit->GetTransform().Position());
  float darkL = LuminanceAt(rgba, dark->GetTransform().Position());
  EXPECT_GE(Contrast(litL, darkL), 3.0f) << "lit " << litL << ", unlit " << darkL;
  lit->HighLightOn(false);

  // Hold a piece with one brick over the box's right edge and the rest beyond it.
  InputState& input = session.GetRuntime().Input();
  auto toScreen = [](Vec3 world) { return Camera::Main()->WorldToScreenPoint(world).xy(); };
  std::optional<Vec3> slot = GameSession::SlotPosition(0);
  ASSERT_TRUE(slot);
  input.SetMousePosition(toScreen(*slot));
  session.Step();
  input.SetMouseButton(true);
  for (int i = 0; i < 12; ++i) session.Step();
  for (int i = 0; i < 40; ++i) {
    input.SetMousePosition(toScreen({2.4f, -1.5f, 0}));
    session.Step();
  }
  DropPreview* preview = nullptr;
  for (GameObject* go : session.GetRuntime().GetScene().AllObjects(false))
    if (auto* p = go->GetComponent<DropPreview>()) preview = p;
  ASSERT_NE(preview, nullptr);
  bool anyLit = false;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (GameObject* h = grid->Places[i][j]->highlight.get(); h && h->ActiveInHierarchy()) {
        anyLit = true;
        EXPECT_EQ(preview->Current(), DropPreview::Look::Failing);
        EXPECT_EQ(h->GetComponent<MeshRenderer>()->GetMaterial(), preview->warning);
      }
  EXPECT_TRUE(anyLit) << "the piece lit nothing at the box's edge";
  // The grey look keeps each material's kind of decoration: one without a second colour gets none.
  int failing = 0;
  for (GameObject* go : session.GetRuntime().GetScene().AllObjects(false))
    if (auto* r = go->GetComponent<MeshRenderer>())
      for (const Material* m : r->Materials()) {
        size_t mark = m ? m->name.rfind("#failing") : std::string::npos;
        if (mark == std::string::npos) continue;
        ++failing;
        const Material& source = Resources::Current().GetMaterial(m->name.substr(0, mark));
        EXPECT_EQ(m->secondaryColor == (Vec4{1, 1, 1, 1}), source.secondaryColor == (Vec4{1, 1, 1, 1}))
            << m->name;
      }
  EXPECT_GT(failing, 0) << "the held piece did not take the grey look";
  input.SetMouseButton(false);
  for (int i = 0; i < 5; ++i) session.Step();
  EXPECT_EQ(preview->Current(), DropPreview::Look::Own) << "the look is put back on release";
  session.Quit();
}

INSTANTIATE_TEST_SUITE_P(EveryTheme, DropPreviewPicture, ::testing::Values(0, 1, 2));

}  // namespace
}  // namespace vt::test
