// A board place: brick hand-over with the exchange routine, the highlight, and its scene-dump fields.
#include "board/GridPlace.h"

#include <nlohmann/json.hpp>

#include "board/Brick.h"
#include "platform/math/Vector.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tween.h"

namespace vt {

// Hands bricks to a place in two ways. SetStartBrick puts one down at rest without animation; the
// Brick setter slides it in and, when the place is already taken, leaves the movement to
// DestroyOldBrick. Both record the newcomer and make it a child of the place, so the scene dump
// names the new brick even while the old one is still sinking.
void GridPlace::ReadFields(FieldReader& fields) { fields.Read("highlight", highlight); }

void GridPlace::DumpFields(nlohmann::json& out) const {
  out["index"] = {BoardColumn, BoardRow};
  if (vt::Brick* b = brick.get())
    out["brick"] = b->BrickModel;
  else
    out["brick"] = nullptr;
  out["highlight"] = highlight && highlight->ActiveSelf();
}

void GridPlace::Brick(vt::Brick* b) {
  if (!b) return;  // callers always pass a brick
  Transform& bt = b->Owner().GetTransform();
  bt.SetParent(&GetTransform(), true);
  if (vt::Brick* old = brick.get()) {
    // The place records the new brick at once; the old one lingers until the routine removes it.
    StartRoutine(DestroyOldBrick(Ref<GameObject>(&old->Owner()), Ref<GameObject>(&b->Owner())));
    brick = Ref<vt::Brick>(b);
    return;
  }
  brick = Ref<vt::Brick>(b);
  // On a place at z = 0 the brick settles at z = -0.25, slightly towards the viewer.
  tween::Move(bt, GetTransform().Position() + Vec3{0, 0, kRestDepth}, kSettleTime).SetEase(Ease::OutExpo);
}

// Holds the newcomer at -1.5 for 0.3 s, then drops it to -0.25 while the old brick sinks, and
// destroys the old object 3.3 s after the start. Each object is tested again after a wait, since
// it may be gone by then.
Routine GridPlace::DestroyOldBrick(Ref<GameObject> oldBrick, Ref<GameObject> newBrick) {
  if (newBrick)
    tween::Move(newBrick->GetTransform(), GetTransform().Position() + Vec3{0, 0, kHoverDepth}, kHoverTime)
        .SetEase(Ease::OutExpo);
  co_await WaitForSeconds(kHoverTime);

  // Read after the wait, so both tweens aim at where the place is now.
  Vec3 here = GetTransform().Position();
  if (oldBrick)
    tween::Move(oldBrick->GetTransform(), here + Vec3{0, 0, kSinkDepth}, kSinkTime).SetEase(Ease::OutExpo);
  if (newBrick)
    tween::Move(newBrick->GetTransform(), here + Vec3{0, 0, kRestDepth}, kSettleTime).SetEase(Ease::OutExpo);
  co_await WaitForSeconds(kOldBrickLinger);

  if (GameObject* old = oldBrick.get()) Owner().GetScene().Destroy(old);
}

void GridPlace::SetStartBrick(vt::Brick* b) {
  if (!b) return;
  brick = Ref<vt::Brick>(b);
  Transform& bt = b->Owner().GetTransform();
  bt.SetPosition(GetTransform().Position() + Vec3{0, 0, kRestDepth});
  bt.SetParent(&GetTransform(), true);
}

void GridPlace::HighLightOn(bool on) {
  if (GameObject* h = highlight.get()) h->SetActive(on);
}

}  // namespace vt
