// Flying-icon effects: items hop and fly from a screen, world or rectangle position to a target rectangle,
// counted while under way, with a callback when the last one arrives.
#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>

#include "platform/math/Vector.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace vt {

class Camera;
class RectTransform;
class Template;

class Orv_GUICollection : public Component {
  VT_COMPONENT(Orv_GUICollection)
 public:
  using Callback = std::function<void(int)>;

  // Parent of every flying item; all positions below are anchored positions inside it (screen pixels
  // from the screen's centre for a full-screen holder at one unit per pixel).
  Ref<RectTransform> HolderPanel;
  float StarPunchScaleAnimTime = 0.2f;  // the hop
  float StarToPanelAnimTime = 0.8f;     // the flight after the hop

  // Items scheduled or flying and not yet arrived, over all calls.
  int AnimsInProgress() const { return animsInProgress_; }

  // uiPrefabCount items, spread around the start, all leaving after delay seconds of real time.
  void AddPrefabOnScreenPositionWithDelay(const Template& uiPrefab, Callback callbackAction,
                                          Vec2 fromScreenPos, Vec2 toScreenPos, float delay,
                                          int uiPrefabCount);
  void AddPrefabOnWorldPositionWithDelay(const Template& uiPrefab, Callback callbackAction, Vec3 fromWordlPos,
                                         RectTransform& toRT, float delay, int uiPrefabCount);
  void AddPrefabOnRectTransformPositionWithDelay(const Template& uiPrefab, Callback callbackAction,
                                                 RectTransform& fromRT, RectTransform& toRT, float delay,
                                                 int starsCount);
  // Items leave one by one, item i after i * delay seconds, straight to the target with no hop.
  void AddPrefabInSeriesOnWorldPositionWithDelay(const Template& uiPrefab, Callback callbackAction,
                                                 Vec3 fromWordlPos, RectTransform& toRT, float delay,
                                                 int uiPrefabCount);

  Vec2 GetRectTransformPositionOnHolderPanel(const RectTransform& rt) const;
  // The centre of `from` as an anchored position in `to`'s space (overlay canvases).
  static Vec2 SwitchToRectTransform(const RectTransform& from, const RectTransform& to);

  void OnCreate() override;
  void ReadFields(FieldReader& fields) override;
  void DumpFields(nlohmann::json& out) const override;

 private:
  Vec2 WorldToHolder(Vec3 world) const;
  // A new item in the holder at an anchored position; none (and the count taken back) when it cannot fly.
  RectTransform* MakeItem(const Template& uiPrefab, Vec2 at);
  void HopAndFly(const Template& uiPrefab, Callback callbackAction, Vec2 from, Vec2 to);
  void FlyDirect(const Template& uiPrefab, Callback callbackAction, Vec2 from, Vec2 to);
  void Arrive(GameObject& item, const Callback& callbackAction);

  Ref<Camera> camera;
  int animsInProgress_ = 0;
  int PrefabCount = 0;
};

}  // namespace vt
