// A HUD star slot's show: a star that goes out pops and fades away, a star lit again pops back in.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace vt {

class Image;

// Watches its star: the HUD hides a star at once when the moves pass a limit, and this plays a copy of
// it (ghost, a hidden image over the star) growing and fading over the empty slot, so the player sees
// which star was lost. The star's own visibility is never touched.
class StarGoOut : public Component {
  VT_COMPONENT(StarGoOut)
 public:
  Ref<GameObject> star;
  Ref<Image> ghost;
  float time = 0.45f;  // seconds of the pop and fade
  float grow = 1.8f;   // the ghost's scale at the end

  void OnEnable() override;
  void Update() override;
  void ReadFields(FieldReader& fields) override;
  void DumpFields(nlohmann::json& out) const override;

 private:
  void PlayOut();
  void PlayIn();
  bool wasLit_ = true;
};

}  // namespace vt
