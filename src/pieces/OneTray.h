// One slot group of the tray: the lock markers of its slots (marker k shows that slot k's piece cannot turn).
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace vt {

class GameObject;

class OneTray : public Component {
  VT_COMPONENT(OneTray)
 public:
  std::vector<Ref<GameObject>> Locks;

  void ReadFields(FieldReader& fields) override;
  void DumpFields(nlohmann::json& out) const override;
};

}  // namespace vt
