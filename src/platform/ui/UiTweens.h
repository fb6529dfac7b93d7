// Tweens of interface values: a fade group's opacity, a rectangle's anchored position and size.
// Each starts from the value it finds when it first moves; destroying the component ends it quietly.
#pragma once

#include "platform/math/Vector.h"
#include "platform/tween/Tween.h"

namespace vt {

class CanvasGroup;
class RectTransform;

namespace tween {
TweenHandle Fade(CanvasGroup& group, float to, float duration);
TweenHandle AnchorPos(RectTransform& rect, Vec2 to, float duration);
TweenHandle Size(RectTransform& rect, Vec2 to, float duration);
}  // namespace tween

}  // namespace vt
