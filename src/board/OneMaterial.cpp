// One-material theming.
#include "board/OneMaterial.h"

#include "board/CurrentTheme.h"
#include "flow/MaterialsPairSO.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"

namespace vt {

// ChangeTheme looks up the current theme and swaps the renderer's whole material list for one
// entry, Material1; without a theme or a renderer it changes nothing.
void OneMaterial::ReadFields(FieldReader& fields) { fields.Read("renderer", renderer); }

void OneMaterial::ChangeTheme() {
  const MaterialsPairSO* theme = CurrentTheme();
  if (!theme || !renderer) return;
  renderer->SetMaterials({theme->Material1});
}

}  // namespace vt
