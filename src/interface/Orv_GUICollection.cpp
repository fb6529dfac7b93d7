// The flying-icon effects: start points, spread, hop, flight, arrival count and the final callback.
#include "interface/Orv_GUICollection.h"

#include <nlohmann/json.hpp>

#include "platform/camera/Camera.h"
#include "platform/core/DataError.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "platform/resources/Template.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/UiTweens.h"

namespace vt {

namespace {

// Turns a request for flying icons into delayed launches, each of which creates an item under the
// holder panel, tweens it to the target and finishes in Arrive. World and rectangle positions are
// converted to holder positions when the request is made, so a target that moves later is not
// followed. One counter spans all requests: it rises when an item is scheduled and falls when the
// item arrives or cannot be made. The callback runs on the arrival that brings the counter to
// zero.
constexpr float kHopHeight = 50;
constexpr Vec2 kArrivalSize{50, 50};
constexpr float kDirectSizeTime = 0.3f;
constexpr float kDirectMoveTime = 0.4f;
constexpr float kRemoveAfterArrival = 0.01f;

Vec2 CentreOffset(const RectTransform& rt) {
  // The centre in the rectangle's own coordinates: XMin -20 with width 100 gives x 30.
  Rect r = rt.GetRect();
  return {r.XMin() + r.width * 0.5f, r.YMin() + r.height * 0.5f};
}

}  // namespace

void Orv_GUICollection::ReadFields(FieldReader& fields) {
  fields.Read("HolderPanel", HolderPanel);
  fields.Read("StarPunchScaleAnimTime", StarPunchScaleAnimTime);
  fields.Read("StarToPanelAnimTime", StarToPanelAnimTime);
}

void Orv_GUICollection::DumpFields(nlohmann::json& out) const { out["AnimsInProgress"] = animsInProgress_; }

void Orv_GUICollection::OnCreate() { camera = Ref<Camera>(Camera::Main()); }

Vec2 Orv_GUICollection::WorldToHolder(Vec3 world) const {
  // Falls back to the current main camera when the one found at creation is gone or there was
  // none.
  Camera* cam = camera ? camera.get() : Camera::Main();
  // With no camera at all, the world position is taken as screen pixels.
  Vec3 screen = cam ? cam->WorldToScreenPoint(world) : world;
  const ScreenInfo& info = Runtime::Current().Screen();
  // Moves the origin from the screen's corner to its centre: on a screen 1080 wide, x 800 becomes
  // 260.
  return {screen.x - info.width * 0.5f, screen.y - info.height * 0.5f};
}

Vec2 Orv_GUICollection::SwitchToRectTransform(const RectTransform& from, const RectTransform& to) {
  // Adding the centre offset makes the result aim at the middle of the source wherever its pivot
  // lies; the target's own offset is taken off again below.
  Vec2 screenPoint =
      RectTransformUtility::WorldToScreenPoint(nullptr, from.WorldPosition()) + CentreOffset(from);
  Vec2 local;
  RectTransformUtility::ScreenPointToLocalPointInRectangle(to, screenPoint, nullptr, local);
  return to.AnchoredPosition() + local - CentreOffset(to);
}

Vec2 Orv_GUICollection::GetRectTransformPositionOnHolderPanel(const RectTransform& rt) const {
  const RectTransform* holder = HolderPanel.get();
  // The zero returned without a holder is never flown to, because MakeItem refuses to make an item
  // then.
  return holder ? SwitchToRectTransform(rt, *holder) : Vec2{};
}

void Orv_GUICollection::AddPrefabOnScreenPositionWithDelay(const Template& uiPrefab, Callback callbackAction,
                                                           Vec2 fromScreenPos, Vec2 toScreenPos, float delay,
                                                           int uiPrefabCount) {
  PrefabCount = uiPrefabCount;
  if (uiPrefabCount < 1) return;
  // Up to 10 items scatter within 100 units of the start, 11 or more within 150.
  float radius = uiPrefabCount <= 10 ? 100.0f : 150.0f;
  // The launches hold only this pointer, so the template must stay alive until the last delayed
  // launch has run.
  const Template* prefab = &uiPrefab;
  for (int i = 0; i < uiPrefabCount; ++i) {
    ++animsInProgress_;
    Vec2 start = fromScreenPos;
    // The first item leaves from the exact start, so a single icon is never displaced.
    if (i > 0) {
      Vec3 p = Random::InsideUnitSphere();
      // Dropping y flattens a point of the unit ball onto a disc: x 0.5 and z -0.2 with radius 100
      // shift the start by (50, -20).
      start = fromScreenPos + Vec2{p.x, p.z} * radius;
    }
    Invoke([this, prefab, callbackAction, start,
            toScreenPos] { HopAndFly(*prefab, callbackAction, start, toScreenPos); },
           delay, true);
  }
}

void Orv_GUICollection::AddPrefabOnWorldPositionWithDelay(const Template& uiPrefab, Callback callbackAction,
                                                          Vec3 fromWordlPos, RectTransform& toRT, float delay,
                                                          int uiPrefabCount) {
  AddPrefabOnScreenPositionWithDelay(uiPrefab, std::move(callbackAction), WorldToHolder(fromWordlPos),
                                     GetRectTransformPositionOnHolderPanel(toRT), delay, uiPrefabCount);
}

void Orv_GUICollection::AddPrefabOnRectTransformPositionWithDelay(const Template& uiPrefab,
                                                                  Callback callbackAction,
                                                                  RectTransform& fromRT, RectTransform& toRT,
                                                                  float delay, int starsCount) {
  AddPrefabOnScreenPositionWithDelay(uiPrefab, std::move(callbackAction),
                                     GetRectTransformPositionOnHolderPanel(fromRT),
                                     GetRectTransformPositionOnHolderPanel(toRT), delay, starsCount);
}

void Orv_GUICollection::AddPrefabInSeriesOnWorldPositionWithDelay(const Template& uiPrefab,
                                                                  Callback callbackAction, Vec3 fromWordlPos,
                                                                  RectTransform& toRT, float delay,
                                                                  int uiPrefabCount) {
  Vec2 start = WorldToHolder(fromWordlPos);
  Vec2 target = GetRectTransformPositionOnHolderPanel(toRT);
  PrefabCount = uiPrefabCount;
  const Template* prefab = &uiPrefab;
  for (int i = 0; i < uiPrefabCount; ++i) {
    // Counted when scheduled, not when launched; otherwise an early item could arrive and bring
    // the count to zero while later ones still wait.
    ++animsInProgress_;
    // With a delay of 0.1 the items leave at 0, 0.1, 0.2 seconds and so on. As above, the template
    // must outlive the last launch.
    Invoke(
        [this, prefab, callbackAction, start, target] { FlyDirect(*prefab, callbackAction, start, target); },
        i * delay, true);
  }
}

RectTransform* Orv_GUICollection::MakeItem(const Template& uiPrefab, Vec2 at) {
  RectTransform* holder = HolderPanel.get();
  GameObject* item = nullptr;
  // A template that fails to load its data is logged and treated like a missing item, so the count
  // below is still corrected.
  try {
    item = holder ? Instantiate(uiPrefab, &holder->GetTransform()) : nullptr;
  } catch (const DataError& e) {
    Log::Error(e.what());
  }
  RectTransform* rt = item ? item->GetComponent<RectTransform>() : nullptr;
  if (!rt) {  // nothing can fly: count the item as gone so the others still complete the batch
    // An item may exist yet lack a RectTransform; it is destroyed here, since no tween would ever
    // remove it.
    if (item) item->GetScene().Destroy(item);
    Log::Error("Orv_GUICollection: the item \"" + uiPrefab.Name() +
               "\" needs a HolderPanel and a RectTransform root");
    --animsInProgress_;
    return nullptr;
  }
  rt->SetAnchoredPosition(at);
  return rt;
}

void Orv_GUICollection::HopAndFly(const Template& uiPrefab, Callback callbackAction, Vec2 from, Vec2 to) {
  RectTransform* rt = MakeItem(uiPrefab, from);
  if (!rt) return;
  // The tweens finish long after this method returns, so the completions hold references they can
  // test instead of bare pointers.
  Ref<Orv_GUICollection> self(this);
  Ref<RectTransform> ref(rt);
  // Copied now so that the second leg can start without reading this component, which may be gone
  // by then.
  float flight = StarToPanelAnimTime;
  tween::AnchorPos(*rt, from + Vec2{0, kHopHeight}, StarPunchScaleAnimTime)
      .OnComplete([self, ref, to, flight, callbackAction] {
        RectTransform* r = ref.get();
        if (!r) return;
        // Size and position run side by side for the same time; only the position tween reports
        // the arrival, so each item is counted down once.
        tween::Size(*r, kArrivalSize, flight).SetEase(Ease::InQuart);
        tween::AnchorPos(*r, to, flight).SetEase(Ease::InQuart).OnComplete([self, ref, callbackAction] {
          if (self && ref) self->Arrive(ref->Owner(), callbackAction);
        });
      });
}

void Orv_GUICollection::FlyDirect(const Template& uiPrefab, Callback callbackAction, Vec2 from, Vec2 to) {
  RectTransform* rt = MakeItem(uiPrefab, from);
  if (!rt) return;
  Ref<Orv_GUICollection> self(this);
  Ref<RectTransform> ref(rt);
  // The resize ends at 0.3 seconds and the move at 0.4, so the item has its final size before the
  // longer tween reports its arrival.
  tween::Size(*rt, kArrivalSize, kDirectSizeTime).SetEase(Ease::InQuart);
  tween::AnchorPos(*rt, to, kDirectMoveTime).SetEase(Ease::InQuart).OnComplete([self, ref, callbackAction] {
    if (self && ref) self->Arrive(ref->Owner(), callbackAction);
  });
}

void Orv_GUICollection::Arrive(GameObject& item, const Callback& callbackAction) {
  --animsInProgress_;
  // Zero means nothing is scheduled or flying from any request, so overlapping requests wait for
  // each other and the callback used is that of the last item to arrive. An empty callback is
  // skipped.
  if (animsInProgress_ == 0 && callbackAction) callbackAction(PrefabCount);
  Ref<GameObject> ref(&item);
  // The item stays for 0.01 seconds after arriving; the reference covers its being destroyed by
  // other means in that time.
  tween::DelayedCall(kRemoveAfterArrival, [ref] {
    if (GameObject* go = ref.get()) go->GetScene().Destroy(go);
  });
}

}  // namespace vt
