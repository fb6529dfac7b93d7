// Themes and how often they change, the board's wall pieces, the lids and the placement effect.
#pragma once

#include <vector>

#include "flow/Configuration.h"
#include "flow/MaterialsPairSO.h"

namespace vt {

class AssetsConfiguration : public Configuration {
  VT_CONFIGURATION(AssetsConfiguration)
 public:
  int LevelChange = 1;                         // levels per theme; at least 1
  std::vector<const MaterialsPairSO*> Themes;  // at least one
  TemplateRef ParticleOnPlace;
  TemplateRef Edge, Tile, Corner, Single, EdgeX2, Corner180;
  TemplateRef Lid1X1, Lid1X2, Lid1X3, Lid2X2, Lid2X3, Lid3X3;

  static AssetsConfiguration* Instance() { return Cached(CacheOf<AssetsConfiguration>()); }
  static void Instance(AssetsConfiguration* value) {
    CacheOf<AssetsConfiguration>() = Ref<AssetsConfiguration>(value);
  }

  // The theme at the game manager's Progress.ActualTheme (none when that lies outside Themes).
  const MaterialsPairSO* GetRepeatingTheme() const;

  void ReadFields(FieldReader& fields) override;
};

}  // namespace vt
