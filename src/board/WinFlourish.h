// The win's show around the sequence: a burst of confetti at the full match and the box giving under the lid.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "platform/resources/FieldReader.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace vt {

class LidFit;

// Only adds to what is seen: it listens for the placement that completes the pattern (progress 1) and
// makes the burst template there, and when the lid of the win sequence reaches the box it squashes the
// box's places in depth and lets them spring back. Nothing of the sequence waits for it.
class WinFlourish : public Component {
  VT_COMPONENT(WinFlourish)
 public:
  TemplateRef burst;  // made at the box's centre at the full match (it removes itself)
  Vec3 burstPosition{0, -1, -1.6f};
  float landingY = -1.48f;  // where the win sequence lands the lid
  float squash = 0.8f;      // the places' depth scale at the bottom of the bounce
  float bounceTime = 0.35f;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void ReadFields(FieldReader& fields) override;
  void DumpFields(nlohmann::json& out) const override;

  void OnProgress(float progress);

 private:
  void Bounce();
  Ref<LidFit> lid_;
  bool landed_ = false;
};

}  // namespace vt
