// Interface rectangle layout: sizes from the parent chain, and the transform kept at the anchored place.
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/math/Matrix4.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneVersion.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace vt {

namespace {
// Turns anchors, pivot, size and anchored position into the local position of the object's
// transform, and takes outside moves of that transform back in. Sizes are computed on demand from
// the parent chain; positions are pushed by WriteLocal, which remembers its last write to
// recognise a move that was not its own. Setters absorb such a move first, then change their
// field, count the change and lay out again. A rectangle on a root canvas is left to that canvas,
// and its setters do nothing.
Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
nlohmann::json Json2(Vec2 v) { return {v.x, v.y}; }
}  // namespace

void RectTransform::OnCreate() {
  GetTransform().WatchPose(this);
  RefreshTree();
}

// Without this the transform would keep a pointer to a destroyed watcher.
void RectTransform::OnDestroy() { GetTransform().WatchPose(nullptr); }

void RectTransform::PoseChanged() { Changed(); }

void RectTransform::Changed() const { Graphic::CountChange(Graphic::AnySeenAtOrBelow(Owner())); }

// A canvas that is not a root one does not drive: its rectangle is laid out from its parent like
// any other.
Canvas* RectTransform::DrivingCanvas() const {
  Canvas* canvas = Owner().GetComponent<Canvas>();
  return canvas && canvas->IsRootCanvas() ? canvas : nullptr;
}

RectTransform* RectTransform::ParentRectTransform() const {
  Transform* parent = GetTransform().Parent();
  return parent ? parent->Owner().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::GetCanvas() const { return Owner().GetComponentInParent<Canvas>(); }

std::optional<Rect> RectTransform::ParentRect() const {
  Transform* parent = GetTransform().Parent();
  if (!parent) return std::nullopt;
  if (auto* rect = parent->Owner().GetComponent<RectTransform>()) return rect->GetRect();
  if (auto* canvas = parent->Owner().GetComponent<Canvas>(); canvas && canvas->IsRootCanvas())
    return canvas->LocalRect();
  return std::nullopt;
}

// The anchors' span is a share of the parent: with a parent 800 wide, anchors at 0.25 and 0.75 and
// a sizeDelta of -20, the width is 800 * 0.5 - 20 = 380. With no parent rectangle only sizeDelta
// remains.
Vec2 RectTransform::Size() const {
  if (Canvas* canvas = DrivingCanvas()) return canvas->Size();
  std::optional<Rect> parent = ParentRect();
  Vec2 parentSize = parent ? parent->size() : Vec2{};
  return Mul(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
}

Rect RectTransform::GetRect() const {
  if (Canvas* canvas = DrivingCanvas()) return canvas->LocalRect();
  Vec2 size = Size();
  // The pivot is the origin: a width of 200 with pivot 0.25 runs from x = -50 to 150.
  return Rect(-Mul(pivot_, size), size);
}

Vec2 RectTransform::AnchorReference() const {
  std::optional<Rect> parent = ParentRect();
  if (!parent) return {};
  // The pivot picks a point within the anchors' span: anchors 0 and 1 with pivot 0.5 give 0.5, the
  // parent's middle.
  Vec2 anchor = anchorMin_ + Mul(anchorMax_ - anchorMin_, pivot_);
  return parent->Position() + Mul(parent->size(), anchor);
}

void RectTransform::WriteLocal(bool takeOutsideMoves) const {
  Transform& t = GetTransform();
  Vec3 local = t.LocalPosition();
  Vec2 reference = AnchorReference();
  // A place other than the last one written means an outside move. With the reference at 100 and
  // 130 last written, a transform now at 150 changes the anchored x from 30 to 50. Until a first
  // write there is nothing to compare with, so the field wins.
  if (takeOutsideMoves && written_ && (local.x != lastWritten_.x || local.y != lastWritten_.y))
    anchoredPosition_ = local.xy() - reference;
  Vec3 want{reference.x + anchoredPosition_.x, reference.y + anchoredPosition_.y, local.z};
  // Local z passes through unchanged, and an equal position is not written again.
  if (!(want == local)) t.SetLocalPosition(want);
  lastWritten_ = want;
  written_ = true;
}

void RectTransform::Refresh() const {
  std::vector<const RectTransform*> chain;
  for (const RectTransform* r = this; r; r = r->ParentRectTransform()) chain.push_back(r);
  // Applied from the top down, so each rectangle is written after the one it is anchored in. The
  // climb ends at the first parent without a RectTransform.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (Canvas* canvas = (*it)->DrivingCanvas())
      canvas->ApplyLayout();
    else
      (*it)->WriteLocal(true);
  }
}

void RectTransform::RefreshTree() const {
  Refresh();
  // Pushed in reverse so that siblings pop in order, parents before children. Objects without a
  // rectangle are still walked through, which reaches rectangles further down.
  std::vector<const Transform*> stack(GetTransform().Children().rbegin(), GetTransform().Children().rend());
  while (!stack.empty()) {
    const Transform* t = stack.back();
    stack.pop_back();
    if (auto* rect = t->Owner().GetComponent<RectTransform>()) {
      if (Canvas* canvas = rect->DrivingCanvas())
        canvas->ApplyLayout();
      else
        rect->WriteLocal(true);
    }
    for (auto it = t->Children().rbegin(); it != t->Children().rend(); ++it) stack.push_back(*it);
  }
}

Vec2 RectTransform::AnchoredPosition() const {
  // This read can move the transform and change anchoredPosition_, hence the mutable fields.
  if (!DrivingCanvas()) WriteLocal(true);
  return anchoredPosition_;
}

// With an anchored x of 10, a sizeDelta of 100 and pivot 0.5, the offsets are -40 and 60.
Vec2 RectTransform::OffsetMin() const { return AnchoredPosition() - Mul(sizeDelta_, pivot_); }
Vec2 RectTransform::OffsetMax() const { return AnchoredPosition() + Mul(sizeDelta_, Vec2{1, 1} - pivot_); }

void RectTransform::SetAnchoredPosition(Vec2 v) {
  if (DrivingCanvas()) return;  // placed by its canvas
  // Absorbed before comparing; otherwise v could equal an outdated value and the call would return
  // with the transform still where it was moved.
  WriteLocal(true);
  if (v == anchoredPosition_) return;
  anchoredPosition_ = v;
  Changed();
  // Rectangles below need no rewrite: their local positions depend on this one's size and pivot,
  // not on its place.
  WriteLocal(false);
}

// A change of size, anchors or pivot moves the rectangles anchored inside this one as well.
void RectTransform::SetSizeDelta(Vec2 v) {
  if (DrivingCanvas()) return;
  WriteLocal(true);
  if (v == sizeDelta_) return;
  sizeDelta_ = v;
  Changed();
  RefreshTree();
}
void RectTransform::SetAnchorMin(Vec2 v) {
  if (DrivingCanvas()) return;
  // Must come before the anchor changes, as an outside move has to be measured from the old
  // reference point.
  WriteLocal(true);
  if (v == anchorMin_) return;
  anchorMin_ = v;
  Changed();
  RefreshTree();
}
void RectTransform::SetAnchorMax(Vec2 v) {
  if (DrivingCanvas()) return;
  WriteLocal(true);
  if (v == anchorMax_) return;
  anchorMax_ = v;
  Changed();
  RefreshTree();
}
void RectTransform::SetPivot(Vec2 v) {
  if (DrivingCanvas()) return;
  WriteLocal(true);
  if (v == pivot_) return;
  // The anchored position is kept, so the rectangle shifts around its pivot: with a width of 100,
  // going from 0.5 to 0 turns -50..50 into 0..100.
  pivot_ = v;
  Changed();
  RefreshTree();
}

void RectTransform::GetWorldCorners(Vec3 corners[4]) const {
  Refresh();
  Rect r = GetRect();
  const Transform& t = GetTransform();
  corners[0] = t.TransformPoint({r.XMin(), r.YMin(), 0});
  corners[1] = t.TransformPoint({r.XMin(), r.YMax(), 0});
  corners[2] = t.TransformPoint({r.XMax(), r.YMax(), 0});
  corners[3] = t.TransformPoint({r.XMax(), r.YMin(), 0});
}

// For a rotated rectangle this is the box around it: a square of side 100 turned by 45 degrees
// gives about 141 by 141.
Rect RectTransform::GetWorldRect() const {
  Vec3 c[4];
  GetWorldCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, c[i].x);
    x1 = std::max(x1, c[i].x);
    y0 = std::min(y0, c[i].y);
    y1 = std::max(y1, c[i].y);
  }
  return Rect::MinMax(x0, y0, x1, y1);
}

Vec3 RectTransform::WorldPosition() const {
  Refresh();
  return GetTransform().Position();
}

void RectTransform::ReadFields(FieldReader& fields) {
  fields.Read("anchorMin", anchorMin_);
  fields.Read("anchorMax", anchorMax_);
  fields.Read("pivot", pivot_);
  fields.Read("anchoredPosition", anchoredPosition_);
  fields.Read("sizeDelta", sizeDelta_);
  if (anchorMax_.x < anchorMin_.x || anchorMax_.y < anchorMin_.y)
    fields.Fail("anchorMax", "anchors with anchorMin <= anchorMax on both axes");
  // The authored anchored position wins over whatever the transform held before.
  written_ = false;
  // The transform is not written here; the next refresh or read of the position does that.
  SceneVersion::Bump();
}

void RectTransform::DumpFields(nlohmann::json& out) const {
  Rect world = GetWorldRect();
  out["anchoredPosition"] = Json2(AnchoredPosition());
  out["sizeDelta"] = Json2(sizeDelta_);
  out["anchorMin"] = Json2(anchorMin_);
  out["anchorMax"] = Json2(anchorMax_);
  out["pivot"] = Json2(pivot_);
  out["worldRect"] = {world.x, world.y, world.width, world.height};
}

}  // namespace vt
