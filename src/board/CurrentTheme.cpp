// Looks the current theme up through the assets configuration.
#include "board/CurrentTheme.h"

#include "flow/AssetsConfiguration.h"
#include "flow/MaterialsPairSO.h"
#include "platform/core/Log.h"

namespace vt {

const MaterialsPairSO* CurrentTheme() {
  AssetsConfiguration* assets = AssetsConfiguration::Instance();
  const MaterialsPairSO* theme = assets ? assets->GetRepeatingTheme() : nullptr;
  if (!theme) Log::Error("No theme to paint the board with");
  return theme;
}

}  // namespace vt
