// Component basics: enabling and the routines and delayed calls a component owns.
#include "platform/scene/Component.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneVersion.h"

namespace vt {

Component::~Component() = default;

Transform& Component::GetTransform() const { return owner_->GetTransform(); }

bool Component::IsActiveAndEnabled() const { return Alive() && enabled_ && owner_->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  SceneVersion::Bump();
  if (!owner_->awake_ || owner_->destroying_) return;
  if (enabled)
    owner_->GetScene().EnableComponent(*this);
  else
    owner_->GetScene().DisableComponent(*this);
}

}  // namespace vt
