// Paints the lid: its two-slot body with both theme materials, its second part with the second one.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace vt {

class MeshRenderer;

class ThreeMaterials : public Component {
  VT_COMPONENT(ThreeMaterials)
 public:
  Ref<MeshRenderer> renderer1;  // set on the template
  Ref<MeshRenderer> renderer2;

  // renderer1 with exactly two slots becomes [Material1, Material2]; renderer2 always becomes [Material2].
  void ChangeTheme();

  void ReadFields(FieldReader& fields) override;
};

}  // namespace vt
