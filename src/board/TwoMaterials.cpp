// Two-material theming of the board's wall pieces.
#include "board/TwoMaterials.h"

#include "board/CurrentTheme.h"
#include "flow/MaterialsPairSO.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"

namespace vt {

// ChangeTheme replaces both slots in one call, after checking that there is a theme, a renderer
// and exactly two slots; if one of these is missing, the materials stay as they were.
void TwoMaterials::ReadFields(FieldReader& fields) { fields.Read("renderer", renderer); }

void TwoMaterials::ChangeTheme() {
  const MaterialsPairSO* theme = CurrentTheme();
  if (!theme || !renderer || renderer->Materials().size() != 2) return;
  renderer->SetMaterials({theme->Material1, theme->Material2});
}

}  // namespace vt
