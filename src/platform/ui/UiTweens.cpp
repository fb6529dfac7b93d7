// The interface tweens, built on tween::Custom with the component as target.
#include "platform/ui/UiTweens.h"

#include <memory>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace vt::tween {

TweenHandle Fade(CanvasGroup& group, float to, float duration) {
  auto from = std::make_shared<float>(group.Alpha());
  CanvasGroup* g = &group;  // the tween runs only while the group lives
  return Custom(
      g, duration, [g, from] { *from = g->Alpha(); },
      [g, from, to](float p) { g->SetAlpha(*from + (to - *from) * p); });
}

TweenHandle AnchorPos(RectTransform& rect, Vec2 to, float duration) {
  auto from = std::make_shared<Vec2>();
  RectTransform* r = &rect;
  return Custom(
      r, duration, [r, from] { *from = r->AnchoredPosition(); },
      [r, from, to](float p) { r->SetAnchoredPosition(Lerp(*from, to, p)); });
}

TweenHandle Size(RectTransform& rect, Vec2 to, float duration) {
  auto from = std::make_shared<Vec2>();
  RectTransform* r = &rect;
  return Custom(
      r, duration, [r, from] { *from = r->SizeDelta(); },
      [r, from, to](float p) { r->SetSizeDelta(Lerp(*from, to, p)); });
}

}  // namespace vt::tween
