// Names of the screen kinds for log messages and the trace.
#include "interface/GUIScreenType.h"

namespace vt {

// Gives a screen kind its member name through a switch without a default branch, so a value
// outside the enumeration leaves the switch and is named by its number.
std::string ToString(GUIScreenType type) {
  switch (type) {
    case GUIScreenType::Gameplay:
      return "Gameplay";
    case GUIScreenType::GameoverWin:
      return "GameoverWin";
    case GUIScreenType::GameoverLose:
      return "GameoverLose";
    case GUIScreenType::CoinsCollection:
      return "CoinsCollection";
    case GUIScreenType::Reshuffle:
      return "Reshuffle";
    case GUIScreenType::TutorialLevel1:
      return "TutorialLevel1";
    case GUIScreenType::TutorialLevel2:
      return "TutorialLevel2";
    case GUIScreenType::TutorialLevel3:
      return "TutorialLevel3";
    case GUIScreenType::Example:
      return "Example";
    case GUIScreenType::Settings:
      return "Settings";
  }
  // The enum's int32_t base can hold numbers no member has; 42 comes out as "42".
  return std::to_string(static_cast<int32_t>(type));
}

}  // namespace vt
