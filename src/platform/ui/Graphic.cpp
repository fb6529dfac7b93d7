// The registry of enabled graphics and their draw order.
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/resources/FieldReader.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneVersion.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/HierarchyOrder.h"
#include "platform/ui/RectTransform.h"

namespace vt {
namespace {
// Keeps the enabled graphics in one static list of raw pointers and works out which of them are
// drawn, in what order, and which changes the interface has to notice. OnEnable adds a graphic;
// OnDisable and the destructor take it out, so no pointer stays in the list after its graphic is
// gone. InDrawOrder filters and sorts the list afresh at each call, while setters report to
// SceneVersion through CountChange.
std::vector<Graphic*>& Registry() {
  static std::vector<Graphic*> graphics;
  return graphics;
}
// Erasing does nothing when g is not listed, as when a graphic is disabled and then destroyed; the
// version is bumped either way.
void Forget(Graphic* g) {
  SceneVersion::Bump();
  auto& list = Registry();
  list.erase(std::remove(list.begin(), list.end(), g), list.end());
}
}  // namespace

Graphic::~Graphic() { Forget(this); }

void Graphic::OnEnable() {
  SceneVersion::Bump();
  // A second entry would make InDrawOrder return the graphic twice.
  if (std::find(Registry().begin(), Registry().end(), this) == Registry().end()) Registry().push_back(this);
}

void Graphic::SetColor(Vec4 color) {
  if (color == color_) return;
  // Taken before the write, so a colour going from alpha 1 to 0 still counts for the interface
  // although Seen() is false afterwards.
  bool before = Seen();
  color_ = color;
  CountChange(before || Seen());
}
void Graphic::OnDisable() { Forget(this); }

Canvas* Graphic::GetCanvas() const { return Owner().GetComponentInParent<Canvas>(); }
RectTransform* Graphic::GetRectTransform() const { return Owner().GetComponent<RectTransform>(); }

float Graphic::EffectiveAlpha() const {
  // The clamp makes a colour alpha of 1.5 count as 1, so it cannot offset a fading group.
  return std::clamp(color_.w, 0.0f, 1.0f) * CanvasGroup::AlphaOf(Owner());
}

bool Graphic::Seen() const { return IsActiveAndEnabled() && EffectiveAlpha() > kUnseenAlpha; }

bool Graphic::AnySeenAtOrBelow(const GameObject& object) {
  if (!object.ActiveInHierarchy()) return false;
  std::vector<const Transform*> stack{&object.GetTransform()};
  while (!stack.empty()) {
    const GameObject& at = stack.back()->Owner();
    stack.pop_back();
    for (const auto& c : at.Components())
      if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->Alive() && g->Enabled())
        if (g->EffectiveAlpha() > kUnseenAlpha) return true;
    // ActiveInHierarchy covered object and its ancestors, so ActiveSelf is enough from here down;
    // an inactive child drops its whole subtree.
    for (const Transform* child : at.GetTransform().Children())
      if (child->Owner().ActiveSelf()) stack.push_back(child);
  }
  return false;
}

void Graphic::CountChange(bool seen) {
  if (seen)
    SceneVersion::Bump();
  else
    SceneVersion::BumpOutsideInterface();
}

int Graphic::SortingOrder() const {
  Canvas* canvas = GetCanvas();
  return canvas ? canvas->sortingOrder : 0;
}

std::vector<Graphic*> Graphic::InDrawOrder() {
  struct Entry {
    Graphic* graphic;
    int order;
    std::vector<int> key;
  };
  std::vector<Entry> entries;
  if (!Runtime::Exists()) return {};
  const Scene* scene = &Runtime::Current().GetScene();
  for (Graphic* g : Registry()) {
    if (&g->Owner().GetScene() != scene || !g->GetRectTransform()) continue;
    Canvas* canvas = g->GetCanvas();
    if (!canvas || !canvas->IsActiveAndEnabled()) continue;
    entries.push_back({g, canvas->sortingOrder, HierarchyKey(g->Owner())});
  }
  // Keys compare lexicographically within one sortingOrder: {0, 2} comes before {0, 2, 1}, which
  // comes before {0, 3}, so children are drawn over their parents.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.order != b.order ? a.order < b.order : a.key < b.key;
  });
  std::vector<Graphic*> out;
  out.reserve(entries.size());
  for (const Entry& e : entries) out.push_back(e.graphic);
  return out;
}

void Graphic::ReadGraphicFields(FieldReader& fields) {
  fields.ReadColor("color", color_);
  SceneVersion::Bump();
  fields.Read("raycastTarget", raycastTarget);
}

void Graphic::DumpGraphicFields(nlohmann::json& out) const {
  out["color"] = {color_.x, color_.y, color_.z, color_.w};
  out["alpha"] = EffectiveAlpha();
}

}  // namespace vt
