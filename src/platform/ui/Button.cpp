// The button's click and its fields.
#include "platform/ui/Button.h"

#include <nlohmann/json.hpp>

#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace vt {

VT_REGISTER_COMPONENT(Button)

bool Button::IsInteractable() const {
  return interactable && IsActiveAndEnabled() && CanvasGroup::InteractableOf(Owner());
}

bool Button::Click() {
  if (!IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

void Button::ReadFields(FieldReader& fields) { fields.Read("interactable", interactable); }

void Button::DumpFields(nlohmann::json& out) const {
  out["interactable"] = IsInteractable();
  out["pressed"] = pressed_;
}

}  // namespace vt
