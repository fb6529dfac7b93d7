// Paints one object in a colour or material of the current theme's palette, again whenever the theme changes.
#pragma once

#include <algorithm>
#include <nlohmann/detail/macro_scope.hpp>  // NLOHMANN_JSON_SERIALIZE_ENUM without the whole library
#include <nlohmann/json_fwd.hpp>

#include "platform/scene/Component.h"

namespace vt {

struct MaterialsPairSO;

enum class ThemeRole { Accent, Text, Background, Tray, TraySlot, Card, Highlight };
NLOHMANN_JSON_SERIALIZE_ENUM(ThemeRole, {{ThemeRole::Accent, "Accent"},
                                         {ThemeRole::Text, "Text"},
                                         {ThemeRole::Background, "Background"},
                                         {ThemeRole::Tray, "Tray"},
                                         {ThemeRole::TraySlot, "TraySlot"},
                                         {ThemeRole::Card, "Card"},
                                         {ThemeRole::Highlight, "Highlight"}})

// Colour roles (Accent, Text) tint the image or text label on the object (keeping its alpha);
// Background sets the camera's background; material roles replace the mesh renderer's first material.
// A theme that leaves a role out leaves the object as its template made it.
class ThemeColour : public Component {
  VT_COMPONENT(ThemeColour)
 public:
  ThemeRole role = ThemeRole::Accent;

  void OnEnable() override;
  void Update() override;
  void ReadFields(FieldReader& fields) override;
  void DumpFields(nlohmann::json& out) const override;

  // The theme now in play, or none (no game manager, no theme list); logs nothing.
  static const MaterialsPairSO* ThemeInPlay();

 private:
  void Apply(const MaterialsPairSO& theme);
  const MaterialsPairSO* applied_ = nullptr;
};

}  // namespace vt
