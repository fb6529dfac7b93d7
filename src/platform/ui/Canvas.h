// A screen-overlay canvas: the root of an interface tree, covering the whole screen, drawn by sorting order.
//
// A root canvas (one with no canvas above it) sizes and places the RectTransform on its object: the
// rectangle is the screen, its pivot at the screen's centre, and one interface unit is ScaleFactor()
// pixels. With a reference resolution the scale follows the screen like a canvas scaler set to "scale
// with screen size": the width ratio and the height ratio are blended by matchWidthOrHeight (0 = width,
// 1 = height) on a logarithmic scale, so a layout made for the reference fits any phone; "Expand" takes
// the smaller ratio instead, so the whole reference rectangle fits on any screen shape (a landscape
// window shows a portrait layout at the height's scale). Root canvases
// belong at the top level of the scene. A canvas below another one is an ordinary rectangle whose
// sortingOrder applies to the graphics under it.
#pragma once

#include <algorithm>
#include <nlohmann/detail/macro_scope.hpp>  // NLOHMANN_JSON_SERIALIZE_ENUM without the whole library
#include <nlohmann/json_fwd.hpp>

#include "platform/math/Rect.h"
#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

namespace vt {

enum class ScreenMatchMode { MatchWidthOrHeight, Expand };
NLOHMANN_JSON_SERIALIZE_ENUM(ScreenMatchMode, {{ScreenMatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
                                               {ScreenMatchMode::Expand, "Expand"}})

class Canvas : public Component {
  VT_COMPONENT(Canvas)
 public:
  int sortingOrder = 0;            // higher draws on top, and takes pointer input first
  Vec2 referenceResolution{0, 0};  // (0, 0): constant pixel size, scaled by scaleFactor
  float matchWidthOrHeight = 0;
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float scaleFactor = 1;  // pixels per unit without a reference resolution

  bool IsRootCanvas() const;
  // The root canvas of this one's tree (itself when it is a root).
  Canvas* RootCanvas();
  // Pixels per interface unit for the current screen (the root's, for a nested canvas).
  float ScaleFactor() const;
  // The root rectangle's size in interface units: the screen size divided by ScaleFactor().
  Vec2 Size() const;
  // The root rectangle in its own units, relative to its centre pivot.
  Rect LocalRect() const;

  // Puts a root canvas's rectangle and transform in place for the current screen, and the rectangles
  // below it when the screen size or scale changed. Runs every frame; reads run it when they need it.
  // A change of the screen, of the scale or of sortingOrder counts in SceneVersion here.
  void ApplyLayout();

  void OnCreate() override;  // gives the object a RectTransform when it has none
  void OnEnable() override { ApplyLayout(); }
  void Update() override { ApplyLayout(); }

  void ReadFields(FieldReader& fields) override;
  void DumpFields(nlohmann::json& out) const override;

 private:
  Vec2 laidOutScreen_{-1, -1};
  float laidOutScale_ = -1;
  int laidOutOrder_ = 0;
};

}  // namespace vt
