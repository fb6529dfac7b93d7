// An interface rectangle: anchors in its parent's rectangle, a pivot, an anchored position and a size.
//
// The rectangle places its object's transform: the transform's local x and y are the anchor reference
// point in the parent's rectangle plus the anchored position, so under a screen-overlay canvas every
// world position is in screen pixels (origin bottom-left). Moving the transform from outside (a move
// tween, SetPosition) is taken back into the anchored position at the next read, as if it had been set.
// A change of the rectangle or of its transform's pose counts in SceneVersion, in the interface's count
// only while a graphic on it or below it is seen.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>

#include "platform/math/Rect.h"
#include "platform/math/Vector.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace vt {

class Canvas;

class RectTransform : public Component, private PoseWatcher {
  VT_COMPONENT(RectTransform)
 public:
  // Anchors and pivot are shares (0..1) of the parent's rectangle and of this one.
  Vec2 AnchorMin() const { return anchorMin_; }
  Vec2 AnchorMax() const { return anchorMax_; }
  Vec2 Pivot() const { return pivot_; }
  // The pivot's offset from the anchor reference point, in the parent's units.
  Vec2 AnchoredPosition() const;
  // The size beyond the anchors' span: with both anchors at one point it is the size itself.
  Vec2 SizeDelta() const { return sizeDelta_; }
  // Lower-left and upper-right corners relative to the anchors.
  Vec2 OffsetMin() const;
  Vec2 OffsetMax() const;

  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetPivot(Vec2 v);
  void SetAnchoredPosition(Vec2 v);
  void SetSizeDelta(Vec2 v);

  // This rectangle in its own units, relative to its pivot: x = -pivot.x * width, and so on.
  Rect GetRect() const;
  // Its bounding rectangle in world units (screen pixels under an overlay canvas).
  Rect GetWorldRect() const;
  // Corners in world space: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vec3 corners[4]) const;
  // The pivot's world position.
  Vec3 WorldPosition() const;

  // The rectangle of the parent this one is anchored in: the parent's RectTransform or root canvas;
  // none at the top level or under an object with neither (anchors then refer to the parent's origin).
  std::optional<Rect> ParentRect() const;
  RectTransform* ParentRectTransform() const;
  // The nearest canvas on this object or above it, or null.
  Canvas* GetCanvas() const;

  // Brings the transforms of this rectangle and of the rectangles above it up to date (after a screen
  // size change, for instance); every read above does it by itself.
  void Refresh() const;
  // Refreshes this rectangle and every rectangle below it.
  void RefreshTree() const;

  void OnCreate() override;
  void OnEnable() override { RefreshTree(); }
  void OnDestroy() override;

  void ReadFields(FieldReader& fields) override;
  void DumpFields(nlohmann::json& out) const override;

 private:
  friend class Canvas;

  void PoseChanged() override;
  void Changed() const;           // counts a change of the rectangle
  Canvas* DrivingCanvas() const;  // the root canvas on this object, which sizes and places it
  Vec2 AnchorReference() const;   // in the parent's units
  Vec2 Size() const;
  // Writes the transform's local position; with takeOutsideMoves a move made since the last write
  // becomes the anchored position first.
  void WriteLocal(bool takeOutsideMoves) const;

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  mutable Vec2 anchoredPosition_{0, 0};
  Vec2 sizeDelta_{100, 100};
  mutable Vec3 lastWritten_;
  mutable bool written_ = false;
};

}  // namespace vt
