// Theme materials: which renderers take the current theme, and which are left as they are.
#include <gtest/gtest.h>

#include <vector>

#include "board/OneMaterial.h"
#include "board/ThreeMaterials.h"
#include "board/TwoMaterials.h"
#include "board/board_scene.h"
#include "flow/AssetsConfiguration.h"
#include "flow/MaterialsPairSO.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/resources/Template.h"
#include "platform/scene/GameObject.h"

namespace vt::test {
namespace {

// Holds the theme in force and three stock materials that the tests put into renderer slots before
// painting.
class ThemeTest : public BoardScene {
 protected:
  void SetUp() override {
    BoardScene::SetUp();
    theme = AssetsConfiguration::Instance()->GetRepeatingTheme();
    // A fatal failure in SetUp makes gtest skip the test body, so the tests may dereference theme
    // without checking it again.
    ASSERT_TRUE(theme);
    a = &res->GetMaterial("choco_dark");
    b = &res->GetMaterial("candy_mint");
    c = &res->GetMaterial("foil_gold");
  }
  // Builds a new object on every call, so a painted renderer from one case cannot affect the next.
  // The parameter type is spelled out because List is declared further down.
  MeshRenderer* Renderer(std::vector<const Material*> materials) {
    GameObject* go = rt->GetScene().CreateObject("Painted");
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetMaterials(std::move(materials));
    return r;
  }
  using List = std::vector<const Material*>;

  const MaterialsPairSO* theme = nullptr;
  const Material *a = nullptr, *b = nullptr, *c = nullptr;
};

// The slot count decides: two slots become the theme's pair, while zero, one or three slots keep
// what they had.
TEST_F(ThemeTest, TwoMaterialsPaintsOnlyATwoSlotRenderer) {
  struct Case {
    List before, after;
  };
  const std::vector<Case> cases = {
      {{a}, {a}},
      {{a, b}, {theme->Material1, theme->Material2}},
      {{a, b, c}, {a, b, c}},
      {{}, {}},
  };
  for (const Case& k : cases) {
    MeshRenderer* r = Renderer(k.before);
    auto* painter = r->Owner().AddComponent<TwoMaterials>();
    painter->renderer = Ref<MeshRenderer>(r);
    painter->ChangeTheme();
    EXPECT_EQ(r->Materials(), k.after) << k.before.size() << " slots";
  }
}

// Unlike TwoMaterials, the old slot count does not matter: an empty list grows to one slot and
// three slots shrink to one.
TEST_F(ThemeTest, OneMaterialAlwaysLeavesOneSlotWithTheFirstMaterial) {
  for (const List& before : {List{}, List{a}, List{a, b, c}}) {
    MeshRenderer* r = Renderer(before);
    auto* painter = r->Owner().AddComponent<OneMaterial>();
    painter->renderer = Ref<MeshRenderer>(r);
    painter->ChangeTheme();
    EXPECT_EQ(r->Materials(), List{theme->Material1}) << before.size() << " slots";
  }
}

// The first renderer follows the two-slot rule; the second goes from two slots to one whatever the
// first one holds.
TEST_F(ThemeTest, ThreeMaterialsAlwaysPaintsTheSecondRenderer) {
  for (const List& first : {List{a}, List{a, b}, List{a, b, c}}) {
    MeshRenderer* r1 = Renderer(first);
    MeshRenderer* r2 = Renderer({a, b});
    auto* painter = r1->Owner().AddComponent<ThreeMaterials>();
    painter->renderer1 = Ref<MeshRenderer>(r1);
    painter->renderer2 = Ref<MeshRenderer>(r2);
    painter->ChangeTheme();
    // The outer parentheses are needed because the preprocessor would take the comma inside the
    // braces as a separator between macro arguments.
    EXPECT_EQ(r1->Materials(), (first.size() == 2 ? List{theme->Material1, theme->Material2} : first));
    EXPECT_EQ(r2->Materials(), List{theme->Material2});
  }
}

TEST_F(ThemeTest, EveryShippedLidTakesTheThemeOnBodyAndRibbon) {
  for (const char* name : {"Lid1X1", "Lid1X2", "Lid1X3", "Lid2X2", "Lid2X3", "Lid3X3"}) {
    SCOPED_TRACE(name);
    GameObject* lid = Instantiate(res->GetTemplate(std::string("board/") + name));
    auto* painter = lid->GetComponent<ThreeMaterials>();
    ASSERT_TRUE(painter);
    ASSERT_TRUE(painter->renderer1 && painter->renderer2);
    // With one shared renderer, the second painting would replace the pair set by the first.
    EXPECT_NE(painter->renderer1.get(), painter->renderer2.get());
    List before = painter->renderer1->Materials();
    // Two slots are the condition for the body to be painted at all; a lid with another count
    // would keep its old materials.
    EXPECT_EQ(before.size(), 2u);
    painter->ChangeTheme();
    EXPECT_EQ(painter->renderer1->Materials(), (List{theme->Material1, theme->Material2}));
    EXPECT_EQ(painter->renderer2->Materials(), List{theme->Material2});
  }
}

}  // namespace
}  // namespace vt::test
