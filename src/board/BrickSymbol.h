// The symbol on a brick's top face (a child of the brick): drawn while the player's "Symbols" setting
// is on, so bricks can be told apart without their colour.
#pragma once

#include "platform/scene/Component.h"

namespace vt {

class BrickSymbol : public Component {
  VT_COMPONENT(BrickSymbol)
 public:
  // Whether symbols are shown: the player's setting, or the record's default without a game manager.
  static bool SymbolsOn();

  void OnEnable() override;
  void Update() override;

 private:
  void Show();
};

}  // namespace vt
