// Places the turn badges over the rotary pieces waiting in the tray.
#include "interface/TurnBadges.h"

#include <nlohmann/json.hpp>

#include "pieces/BricksInputController.h"
#include "pieces/BricksParent.h"
#include "pieces/BricksSpawner.h"
#include "platform/camera/Camera.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "platform/resources/FieldReaderTemplates.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace vt {

// Decides anew each frame which badges are visible and where they sit. LateUpdate starts with
// every badge marked hidden, walks the spawner's children, and marks and places the badge of each
// piece that qualifies; a last pass applies the marks. Input supplies the piece being held, which
// gets no badge.
void TurnBadges::ReadFields(FieldReader& fields) {
  fields.Read("badges", badges);
  fields.Read("offset", offset);
}

void TurnBadges::DumpFields(nlohmann::json& out) const {
  nlohmann::json shown = nlohmann::json::array();
  for (const Ref<RectTransform>& b : badges) shown.push_back(b && b->Owner().ActiveSelf());
  out["shown"] = shown;
}

BricksInputController* TurnBadges::Input() {
  BricksInputController* input = input_.get();
  // A cached controller that is gone or inactive is searched for again; the result can still be
  // null, which LateUpdate reads as no piece held.
  if (!input || !input->Owner().ActiveInHierarchy()) {
    input = Runtime::Current().GetScene().FindObjectOfType<BricksInputController>();
    input_ = Ref<BricksInputController>(input);
  }
  return input;
}

void TurnBadges::LateUpdate() {
  std::vector<bool> show(badges.size(), false);
  BricksSpawner* spawner = BricksSpawner::CachedInstance();
  Camera* camera = Camera::Main();
  RectTransform* area = Owner().GetComponent<RectTransform>();
  BricksInputController* input = Input();
  BricksParent* held = input ? input->SelectedObject() : nullptr;
  if (spawner && camera && area) {
    for (Transform* child : spawner->Owner().GetTransform().Children()) {
      auto* piece = child->Owner().GetComponent<BricksParent>();
      int slot = piece ? piece->NumberOnSpawnBoard : -1;
      // The order of the tests matters: the piece is checked before its members are used, and the
      // slot range before badges is indexed. With three badges, slots 0 to 2 pass.
      if (!piece || !piece->Rotary || piece == held || slot < 0 || slot >= static_cast<int>(badges.size()) ||
          !badges[slot] || !child->Owner().ActiveInHierarchy())
        continue;
      Vec3 screen = camera->WorldToScreenPoint(child->Position() + offset);
      Vec2 local;
      // A point at or behind the camera has no usable screen position, so its badge stays marked
      // hidden.
      if (screen.z <= 0 ||
          !RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, screen.xy(), local))
        continue;
      badges[slot]->SetAnchoredPosition(local);
      show[slot] = true;
    }
  }
  // Runs even when the spawner, camera or rectangle is missing, which hides all badges. SetActive
  // is called only where the state differs.
  for (size_t k = 0; k < badges.size(); ++k)
    if (badges[k] && badges[k]->Owner().ActiveSelf() != show[k]) badges[k]->Owner().SetActive(show[k]);
}

}  // namespace vt
