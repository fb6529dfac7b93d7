// Three-material theming of the lid.
#include "board/ThreeMaterials.h"

#include "board/CurrentTheme.h"
#include "flow/MaterialsPairSO.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"

namespace vt {

// ChangeTheme treats its two renderers independently, so either may be absent: the first is
// painted only if it has exactly two slots, the second whatever its slot count. Without a current
// theme both keep their materials.
void ThreeMaterials::ReadFields(FieldReader& fields) {
  fields.Read("renderer1", renderer1);
  fields.Read("renderer2", renderer2);
}

void ThreeMaterials::ChangeTheme() {
  const MaterialsPairSO* theme = CurrentTheme();
  if (!theme) return;
  if (renderer1 && renderer1->Materials().size() == 2)
    renderer1->SetMaterials({theme->Material1, theme->Material2});
  if (renderer2) renderer2->SetMaterials({theme->Material2});
}

}  // namespace vt
