// A theme: the two materials the board, the pattern frame and the lid are painted with, and the palette
// of the scene around them (tray, pattern card, highlight, background, interface accents).
#pragma once

#include <string>

#include "platform/math/Vector.h"
#include "platform/resources/Material.h"

namespace vt {

struct MaterialsPairSO {
  const Material* Material1 = nullptr;
  const Material* Material2 = nullptr;
  std::string name;  // the document's name ("themes/Strawberry")

  // The palette, each optional (none / alpha 0: the object keeps what its template gives it).
  const Material* Tray = nullptr;       // the tray's card
  const Material* TraySlot = nullptr;   // the tray's slots
  const Material* Card = nullptr;       // the target pattern's card
  const Material* Highlight = nullptr;  // a lit place of the box
  Vec4 Accent{0, 0, 0, 0};              // progress fill and interface accents
  Vec4 Text{0, 0, 0, 0};                // interface labels
  Vec4 Background{0, 0, 0, 0};          // the camera's background
};

}  // namespace vt
