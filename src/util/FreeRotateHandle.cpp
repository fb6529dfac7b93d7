// Fixed world rotation under moving parents.
#include "util/FreeRotateHandle.h"

#include <nlohmann/json.hpp>

#include "platform/resources/ComponentRegistry.h"
#include "platform/scene/Transform.h"

namespace vt {

// Each enabling captures the rotation afresh, replacing the one held before.
void FreeRotateHandle::OnEnable() { rot = GetTransform().Rotation(); }

// Setting the world rotation every update cancels any turn inherited from the parents since the
// last one.
void FreeRotateHandle::Update() { GetTransform().SetRotation(rot); }

void FreeRotateHandle::DumpFields(nlohmann::json& out) const {
  Vec3 e = rot.EulerAngles();
  out["rot"] = {e.x, e.y, e.z};
}

}  // namespace vt
