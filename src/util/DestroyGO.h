// Removes its object a set time after it is enabled, optionally letting a particle effect fade out first.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace vt {

class ParticleSystem;

class DestroyGO : public Component {
  VT_COMPONENT(DestroyGO)
 public:
  bool Particle = false;  // stop the particle effect's emission first, then remove after another `time`
  float time = 1;         // seconds before each step

  // Stops the emission of the effect found at creation, then removes the object `time` seconds later.
  void DestroyParticle();

  void OnCreate() override;
  void OnEnable() override;
  void ReadFields(FieldReader& fields) override;
  void DumpFields(nlohmann::json& out) const override;

 private:
  void DestroyGONow();

  Ref<ParticleSystem> _particle;
};

}  // namespace vt
