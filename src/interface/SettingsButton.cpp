// Opening the settings screen from the head-up display.
#include "interface/SettingsButton.h"

#include <nlohmann/json.hpp>

#include "flow/Message.h"
#include "interface/GUIManager.h"
#include "platform/events/EventBus.h"
#include "platform/resources/AuthoredCalls.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace vt {

// Ties the button to two outside states: the latest LockInput message, which decides whether
// OpenSettings acts, and the parent's opacity, copied in LateUpdate. The lock starts out set, so a
// message carrying false must arrive while the component is enabled before a click does anything.
void SettingsButton::OnCreate() { group_ = Ref<CanvasGroup>(Owner().GetComponent<CanvasGroup>()); }

void SettingsButton::OnEnable() {
  EventBus::Global().AddListener(Message::LockInput, this, &SettingsButton::OnLockInput);
  listening_ = true;
}

void SettingsButton::OnDisable() {
  // Removes the listener only if OnEnable added it.
  if (listening_) EventBus::Global().RemoveListener(Message::LockInput, this, &SettingsButton::OnLockInput);
  listening_ = false;
}

void SettingsButton::LateUpdate() {
  CanvasGroup* group = group_.get();
  const Transform* parent = GetTransform().Parent();
  if (!group || !parent) return;
  // Asked of the parent, not of this object, whose own group is the one being written.
  float alpha = CanvasGroup::AlphaOf(parent->Owner());
  // Writes only on a difference, so a steady display causes no updates.
  if (group->Alpha() != alpha) group->SetAlpha(alpha);
}

void SettingsButton::OpenSettings() {
  if (boardLocked_) return;
  if (GUIManager* manager = GUIManager::Instance())
    manager->GetGUIScreen(GUIScreenType::Settings, true, true);
}

void SettingsButton::DumpFields(nlohmann::json& out) const { out["boardLocked"] = boardLocked_; }

}  // namespace vt
