// Fade groups and their effective values up the parent chain.
#include "platform/ui/CanvasGroup.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneVersion.h"
#include "platform/ui/Graphic.h"

namespace vt {

namespace {
// Calls visit(group) for each enabled group from object upwards until it returns false or a group
// ignores its parents.
template <class Visit>
void ForEachGroup(const GameObject& object, Visit visit) {
  // Starts at the object itself. A group that ignores its parents ends the walk only after the
  // other groups on the same object have been visited.
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    bool stop = false;
    for (auto& c : t->Owner().Components()) {
      auto* g = dynamic_cast<const CanvasGroup*>(c.get());
      // A disabled group is skipped whole, so its ignoreParentGroups does not cut the chain
      // either.
      if (!g || !g->Alive() || !g->Enabled()) continue;
      if (!visit(*g)) return;
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) return;
  }
}
}  // namespace

void CanvasGroup::SetAlpha(float a) {
  a = std::clamp(a, 0.0f, 1.0f);
  // Compared after clamping: setting 1.5 on an opaque group changes nothing.
  if (a == alpha_) return;
  // Asked on both sides of the change, because a fade from 0 is unseen before it and a fade to 0
  // is unseen after it.
  bool before = Graphic::AnySeenAtOrBelow(Owner());
  alpha_ = a;
  Graphic::CountChange(before || Graphic::AnySeenAtOrBelow(Owner()));
}

float CanvasGroup::AlphaOf(const GameObject& object) {
  float a = 1;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    // Nested groups of 0.5 and 0.5 give 0.25.
    a *= g.alpha_;
    return true;
  });
  return a;
}

bool CanvasGroup::InteractableOf(const GameObject& object) {
  bool on = true;
  // The assigned flag is also the visitor's result, so the first false ends the walk and stays the
  // answer.
  ForEachGroup(object, [&](const CanvasGroup& g) { return on = g.interactable; });
  return on;
}

bool CanvasGroup::BlocksRaycastsOf(const GameObject& object) {
  bool on = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { return on = g.blocksRaycasts; });
  return on;
}

void CanvasGroup::ReadFields(FieldReader& fields) {
  fields.Read("alpha", alpha_);
  fields.Read("interactable", interactable);
  fields.Read("blocksRaycasts", blocksRaycasts);
  fields.Read("ignoreParentGroups", ignoreParentGroups);
  if (alpha_ < 0 || alpha_ > 1) fields.Fail("alpha", "an opacity from 0 to 1");
  // Fields are read straight into the members, bypassing the change count in SetAlpha.
  SceneVersion::Bump();
}

void CanvasGroup::DumpFields(nlohmann::json& out) const {
  out["alpha"] = alpha_;
  out["interactable"] = interactable;
  out["blocksRaycasts"] = blocksRaycasts;
}

}  // namespace vt
