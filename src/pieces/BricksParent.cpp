// The piece record: registered for templates, and its slot, turn and scale in the scene dump.
#include "pieces/BricksParent.h"

#include <nlohmann/json.hpp>

#include "platform/resources/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace vt {

void BricksParent::DumpFields(nlohmann::json& out) const {
  Vec3 scale = Owner().GetTransform().LocalScale();
  out["slot"] = NumberOnSpawnBoard;
  out["turn"] = RotationEuler.z;
  out["scale"] = {scale.x, scale.y, scale.z};
  out["rotary"] = Rotary;
  out["bricks"] = Bricks.size();
}

}  // namespace vt
