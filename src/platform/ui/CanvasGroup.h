// A fade group: opacity, interactable and pointer-blocking flags for an object and everything below it.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/Component.h"

namespace vt {

// The effective values of an object multiply (alpha) or AND (the flags) those of the enabled groups on
// it and its ancestors, stopping after a group that ignores its parent groups.
class CanvasGroup : public Component {
  VT_COMPONENT(CanvasGroup)
 public:
  bool interactable = true;    // controls below take clicks
  bool blocksRaycasts = true;  // graphics below catch the pointer; off lets it through to what lies behind
  bool ignoreParentGroups = false;  // authored: read from the document (the layout does not watch it)

  // 0..1; a change counts in SceneVersion (the interface is laid out again) unless nothing below is seen
  // before or after it.
  float Alpha() const { return alpha_; }
  void SetAlpha(float a);
  float EffectiveAlpha() const { return AlphaOf(Owner()); }

  static float AlphaOf(const GameObject& object);
  static bool InteractableOf(const GameObject& object);
  static bool BlocksRaycastsOf(const GameObject& object);

  void ReadFields(FieldReader& fields) override;
  void DumpFields(nlohmann::json& out) const override;

 private:
  float alpha_ = 1;
};

}  // namespace vt
