// Keeps its object at the world rotation it had when enabled, whatever its parents do.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "platform/math/Quaternion.h"
#include "platform/scene/Component.h"

namespace vt {

class FreeRotateHandle : public Component {
  VT_COMPONENT(FreeRotateHandle)
 public:
  Quat rot;  // the world rotation held

  void OnEnable() override;
  void Update() override;
  void DumpFields(nlohmann::json& out) const override;
};

}  // namespace vt
