// Following the setting every frame: a switch flipped on the settings screen shows at once on every brick.
#include "board/BrickSymbol.h"

#include "flow/GameManager.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace vt {

bool BrickSymbol::SymbolsOn() {
  if (GameManager* manager = GameManager::CachedInstance()) return manager->Progress.symbolsOn;
  return PlayerProgress{}.symbolsOn;
}

void BrickSymbol::OnEnable() { Show(); }
void BrickSymbol::Update() { Show(); }

void BrickSymbol::Show() {
  MeshRenderer* renderer = Owner().GetComponent<MeshRenderer>();
  if (!renderer) return;
  bool on = SymbolsOn();
  if (renderer->Enabled() != on) renderer->SetEnabled(on);
}

}  // namespace vt
