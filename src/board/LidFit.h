// Keeps a lid's body centred on the box whichever way the lid is turned.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "platform/math/Vector.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace vt {

// The win sequence lands every lid at one point, a little below the box's centre, and one lid template
// serves a wide box (laid flat) and a tall one (turned upright); a fixed offset in the mesh can centre
// only one of the two. This holds the body at worldOffset from the lid's own position, in world axes,
// at every turn, so the lid covers the box exactly.
class LidFit : public Component {
  VT_COMPONENT(LidFit)
 public:
  Ref<GameObject> body;
  Vec3 worldOffset{0, 0, 0};

  void OnStart() override { Fit(); }
  void LateUpdate() override { Fit(); }
  void ReadFields(FieldReader& fields) override;
  void DumpFields(nlohmann::json& out) const override;

  void Fit();
};

}  // namespace vt
