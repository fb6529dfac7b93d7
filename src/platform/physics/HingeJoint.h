// A hinge joint's settings (a body turning about an axis, optionally limited). Like Rigidbody it is data:
// nothing simulates it, but templates carry it and the object tools copy it.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "platform/math/Vector.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace vt {

// Angle limits of a hinge, degrees.
struct JointLimits {
  float min = 0;
  float max = 0;
  bool operator==(const JointLimits&) const = default;
};

class HingeJoint : public Component {
  VT_COMPONENT(HingeJoint)
 public:
  Ref<Rigidbody> connectedBody;  // none: attached to the world
  Vec3 anchor{0, 0, 0};
  Vec3 axis{1, 0, 0};
  bool autoConfigureConnectedAnchor = true;
  Vec3 connectedAnchor{0, 0, 0};
  bool useLimits = false;
  JointLimits limits;

  // limits is read as {"min": -30, "max": 30}.
  void ReadFields(FieldReader& fields) override;
  void DumpFields(nlohmann::json& out) const override;
};

}  // namespace vt
