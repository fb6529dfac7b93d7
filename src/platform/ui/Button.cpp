// The button's click and its fields.
#include "platform/ui/Button.h"

#include <nlohmann/json.hpp>

#include "platform/resources/AuthoredCalls.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace vt {

bool Button::IsInteractable() const {
  return interactable && IsActiveAndEnabled() && CanvasGroup::InteractableOf(Owner());
}

bool Button::Click() {
  if (!IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

void Button::ReadFields(FieldReader& fields) {
  fields.Read("interactable", interactable);
  if (!fields.Has("onClick")) return;
  // Read again for a template instance's override: the new list replaces the old one.
  const Object* self = this;
  while (onClick.RemoveListener(self, kAuthoredKey)) {
  }
  for (auto& call : AuthoredCalls::Read(fields, "onClick"))
    onClick.AddListener(self, kAuthoredKey, std::move(call));
}

void Button::DumpFields(nlohmann::json& out) const {
  out["interactable"] = IsInteractable();
  out["pressed"] = pressed_;
  out["onClick"] = onClick.ListenerCount();
}

}  // namespace vt
