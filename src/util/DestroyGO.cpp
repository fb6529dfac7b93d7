// Self-removing objects: the delayed removal and the particle fade-out step.
#include "util/DestroyGO.h"

#include <nlohmann/json.hpp>

#include "platform/graphics/ParticleSystem.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace vt {

void DestroyGO::ReadFields(FieldReader& fields) {
  fields.Read("Particle", Particle);
  fields.Read("time", time);
}

void DestroyGO::DumpFields(nlohmann::json& out) const {
  out["Particle"] = Particle;
  out["time"] = time;
}

void DestroyGO::OnCreate() {
  _particle = Ref<ParticleSystem>(Owner().GetComponentInChildren<ParticleSystem>());
}

void DestroyGO::OnEnable() {
  if (Particle)
    Invoke([this] { DestroyParticle(); }, time);
  else
    Invoke([this] { DestroyGONow(); }, time);
}

void DestroyGO::DestroyGONow() { Owner().GetScene().Destroy(&Owner()); }

void DestroyGO::DestroyParticle() {
  // Without an effect there is nothing to fade; the object still goes after the second delay.
  if (ParticleSystem* p = _particle.get()) p->Stop();
  Invoke([this] { DestroyGONow(); }, time);
}

}  // namespace vt
