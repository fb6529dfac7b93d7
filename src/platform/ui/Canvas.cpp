// The root canvas's scale and its layout of the screen rectangle.
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "platform/resources/FieldReaderTemplates.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneVersion.h"
#include "platform/ui/RectTransform.h"

namespace vt {

namespace {
// Derives one scale for a whole tree of canvases from the screen size and lays out the root
// rectangle with it. ApplyLayout compares the screen, scale and order with those it used last, to
// decide whether to raise SceneVersion and refresh the rectangles below. A nested canvas takes its
// scale from the root and leaves its own transform alone. Screen sides are held to at least 1
// pixel, which keeps the logarithms and divisions finite.
Vec2 ScreenSize() {
  const ScreenInfo& s = Runtime::Current().Screen();
  return {static_cast<float>(std::max(s.width, 1)), static_cast<float>(std::max(s.height, 1))};
}
}  // namespace

bool Canvas::IsRootCanvas() const {
  Transform* parent = GetTransform().Parent();
  // The search starts at the parent, since this object would find its own canvas.
  return !parent || !parent->Owner().GetComponentInParent<Canvas>();
}

Canvas* Canvas::RootCanvas() {
  Canvas* root = this;
  // Walks to the very top, so the last canvas found is the outermost one.
  for (Transform* t = GetTransform().Parent(); t; t = t->Parent())
    if (auto* c = t->Owner().GetComponent<Canvas>()) root = c;
  return root;
}

float Canvas::ScaleFactor() const {
  if (!IsRootCanvas()) return const_cast<Canvas*>(this)->RootCanvas()->ScaleFactor();
  if (referenceResolution.x > 0 && referenceResolution.y > 0) {
    Vec2 screen = ScreenSize();
    // With a 1000x1000 reference, a 2000x500 screen gives logarithms 1 and -1. An even blend is 0,
    // hence scale 1, while Expand takes -1, hence 0.5.
    float logWidth = std::log2(screen.x / referenceResolution.x);
    float logHeight = std::log2(screen.y / referenceResolution.y);
    if (screenMatchMode == ScreenMatchMode::Expand) return std::exp2(std::min(logWidth, logHeight));
    return std::exp2(logWidth + (logHeight - logWidth) * std::clamp(matchWidthOrHeight, 0.0f, 1.0f));
  }
  return scaleFactor > 0 ? scaleFactor : 1;
}

Vec2 Canvas::Size() const { return ScreenSize() / ScaleFactor(); }

Rect Canvas::LocalRect() const {
  Vec2 size = Size();
  return Rect(size * -0.5f, size);
}

void Canvas::ApplyLayout() {
  // Comes before the root check so that a nested canvas's new order counts too.
  if (sortingOrder != laidOutOrder_) SceneVersion::Bump();
  laidOutOrder_ = sortingOrder;
  if (!IsRootCanvas()) return;
  Vec2 screen = ScreenSize();
  float scale = ScaleFactor();
  Transform& t = GetTransform();
  t.SetLocalScale({scale, scale, scale});
  t.SetLocalRotation(Quat());
  // The remembered values start at -1, which no real screen or scale equals, so the first layout
  // always counts as a change.
  bool changed = !(screen == laidOutScreen_) || scale != laidOutScale_;
  if (changed) SceneVersion::Bump();
  laidOutScreen_ = screen;
  laidOutScale_ = scale;
  RectTransform* rect = Owner().GetComponent<RectTransform>();
  if (!rect) {
    t.SetLocalPosition({screen.x / 2, screen.y / 2, t.LocalPosition().z});
    return;
  }
  // The size is in interface units but the position is in pixels, because the scale sits on this
  // very transform: 1080x1920 at scale 2 gives a size of 540x960 centred at (540, 960).
  rect->anchorMin_ = rect->anchorMax_ = {0, 0};
  rect->pivot_ = {0.5f, 0.5f};
  rect->sizeDelta_ = Size();
  rect->anchoredPosition_ = screen / 2;
  rect->WriteLocal(false);
  if (!changed) return;
  for (Transform* child : t.Children())
    if (auto* r = child->Owner().GetComponent<RectTransform>()) r->RefreshTree();
}

void Canvas::OnCreate() {
  // Must precede ApplyLayout, which without a RectTransform only centres the transform.
  if (!Owner().GetComponent<RectTransform>()) Owner().AddComponent<RectTransform>();
  ApplyLayout();
}

void Canvas::ReadFields(FieldReader& fields) {
  fields.Read("sortingOrder", sortingOrder);
  fields.Read("referenceResolution", referenceResolution);
  fields.Read("matchWidthOrHeight", matchWidthOrHeight);
  fields.Read("screenMatchMode", screenMatchMode);
  fields.Read("scaleFactor", scaleFactor);
  if (referenceResolution.x < 0 || referenceResolution.y < 0)
    fields.Fail("referenceResolution", "a resolution in pixels, or [0, 0] for none");
  if (matchWidthOrHeight < 0 || matchWidthOrHeight > 1)
    fields.Fail("matchWidthOrHeight", "a share from 0 to 1");
  // Written as a negation so that NaN is refused as well.
  if (!(scaleFactor > 0)) fields.Fail("scaleFactor", "a scale above 0");
}

void Canvas::DumpFields(nlohmann::json& out) const {
  out["sortingOrder"] = sortingOrder;
  out["scaleFactor"] = ScaleFactor();
}

}  // namespace vt
