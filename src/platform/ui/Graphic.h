// Base of what an interface canvas draws (images, text): a colour, a raycast flag, and the draw order.
// What a graphic looks like is set through its setters, which count in SceneVersion (so the interface
// is laid out again) unless the graphic is not seen before or after; the plain fields of the graphics are
// authored ones, read from their documents.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

namespace vt {

class Canvas;
class RectTransform;

class Graphic : public Component {
 public:
  ~Graphic() override;

  bool raycastTarget = true;  // catches the pointer (and so hands clicks to the button above it)

  Vec4 Color() const { return color_; }
  void SetColor(Vec4 color);

  Canvas* GetCanvas() const;                // the nearest canvas on its object or above, or null
  RectTransform* GetRectTransform() const;  // the rectangle it fills, or null
  // color's alpha times the fade groups' effective opacity.
  float EffectiveAlpha() const;
  // At or below this effective opacity a graphic is not drawn.
  static constexpr float kUnseenAlpha = 0.002f;
  // Whether it is drawn, as far as it alone tells: enabled on an active object, and more opaque than
  // kUnseenAlpha.
  bool Seen() const;
  // Whether any graphic on object or below it is seen: if none is, nothing there changes the picture.
  static bool AnySeenAtOrBelow(const GameObject& object);
  // Counts a change in SceneVersion, in the interface's count too when seen (that is, when the
  // interface shows it).
  static void CountChange(bool seen);
  int SortingOrder() const;  // its canvas's sortingOrder

  // The enabled graphics of the running scene that lie under a canvas and have a rectangle, back to
  // front: by canvas sortingOrder, then in hierarchy order. Valid within the call.
  static std::vector<Graphic*> InDrawOrder();

  void OnEnable() final;
  void OnDisable() final;

 protected:
  void ReadGraphicFields(FieldReader& fields);  // color, raycastTarget
  void DumpGraphicFields(nlohmann::json& out) const;

 private:
  Vec4 color_{1, 1, 1, 1};
};

}  // namespace vt
