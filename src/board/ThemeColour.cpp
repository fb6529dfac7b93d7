// Looks up the palette entry of a theme role and puts it on the object's image, label, camera or mesh.
#include "board/ThemeColour.h"

#include "flow/AssetsConfiguration.h"
#include "flow/GameManager.h"
#include "flow/MaterialsPairSO.h"
#include "platform/camera/Camera.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "platform/resources/FieldReaderTemplates.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace vt {

// Polls for the theme in play and repaints the object when it differs from the one last applied.
// Update gets the theme from ThemeInPlay, remembers it in applied_ and passes it to Apply, which
// picks the palette entry by role and puts it on a component of the same object.
void ThemeColour::ReadFields(FieldReader& fields) { fields.Read("role", role); }

void ThemeColour::DumpFields(nlohmann::json& out) const { out["role"] = role; }

const MaterialsPairSO* ThemeColour::ThemeInPlay() {
  GameManager* game = GameManager::CachedInstance();
  AssetsConfiguration* assets = game ? AssetsConfiguration::Instance() : nullptr;
  if (!assets) return nullptr;
  int index = game->Progress.ActualTheme;
  // With three themes, indices 0 to 2 pass; -1 or 3 gives null, so callers must test the result.
  if (index < 0 || index >= static_cast<int>(assets->Themes.size())) return nullptr;
  return assets->Themes[index];
}

void ThemeColour::OnEnable() {
  // Forgetting the last theme makes Update paint at once, even if the theme is the same as before.
  applied_ = nullptr;
  Update();
}

void ThemeColour::Update() {
  const MaterialsPairSO* theme = ThemeInPlay();
  // While no theme is found, applied_ and the present colours stay as they are.
  if (!theme || theme == applied_) return;
  applied_ = theme;
  Apply(*theme);
}

void ThemeColour::Apply(const MaterialsPairSO& theme) {
  auto tint = [&](Vec4 c) {
    // An alpha of zero or less marks a colour the theme leaves out; otherwise alpha serves only
    // for this test.
    if (c.w <= 0) return;
    if (auto* image = Owner().GetComponent<Image>()) image->SetColor({c.x, c.y, c.z, image->Color().w});
    if (auto* text = Owner().GetComponent<Text>()) text->SetColor({c.x, c.y, c.z, text->Color().w});
  };
  auto material = [&](const Material* m) {
    auto* renderer = Owner().GetComponent<MeshRenderer>();
    if (!m || !renderer) return;
    // Edits a copy of the list so that the other slots survive: [a, b] becomes [m, b].
    std::vector<const Material*> list = renderer->Materials();
    if (list.empty())
      list.push_back(m);
    else
      list[0] = m;
    renderer->SetMaterials(std::move(list));
  };
  switch (role) {
    case ThemeRole::Accent:
      tint(theme.Accent);
      break;
    case ThemeRole::Text:
      tint(theme.Text);
      break;
    case ThemeRole::Background:
      if (auto* camera = Owner().GetComponent<Camera>(); camera && theme.Background.w > 0)
        camera->backgroundColor = {theme.Background.x, theme.Background.y, theme.Background.z, 1};
      break;
    case ThemeRole::Tray:
      material(theme.Tray);
      break;
    case ThemeRole::TraySlot:
      material(theme.TraySlot);
      break;
    case ThemeRole::Card:
      material(theme.Card);
      break;
    case ThemeRole::Highlight:
      material(theme.Highlight);
      break;
  }
}

}  // namespace vt
