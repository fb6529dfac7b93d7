// Paints a two-slot renderer with the current theme's two materials.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace vt {

class MeshRenderer;

class TwoMaterials : public Component {
  VT_COMPONENT(TwoMaterials)
 public:
  Ref<MeshRenderer> renderer;  // set on the template

  // With exactly two material slots, they become [Material1, Material2]; any other count is left alone.
  void ChangeTheme();

  void ReadFields(FieldReader& fields) override;
};

}  // namespace vt
