// A rigid body's settings. There is no dynamics simulation: the game moves every body itself, so this
// is data kept for templates and the object tools.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/Component.h"

namespace vt {

class Rigidbody : public Component {
  VT_COMPONENT(Rigidbody)
 public:
  bool isKinematic = false;
  bool useGravity = true;
  float mass = 1;

  void ReadFields(FieldReader& fields) override;
  void DumpFields(nlohmann::json& out) const override;
};

}  // namespace vt
