// Paints one renderer with the current theme's first material.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace vt {

class MeshRenderer;

class OneMaterial : public Component {
  VT_COMPONENT(OneMaterial)
 public:
  Ref<MeshRenderer> renderer;  // set on the template

  // renderer's materials become [Material1].
  void ChangeTheme();

  void ReadFields(FieldReader& fields) override;
};

}  // namespace vt
