// A tray slot group and its lock markers.
#include "pieces/OneTray.h"

#include <nlohmann/json.hpp>

#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "platform/resources/FieldReaderTemplates.h"

namespace vt {

// Reads a slot group's lock markers and dumps which of them are active.
void OneTray::ReadFields(FieldReader& fields) { fields.Read("Locks", Locks); }

void OneTray::DumpFields(nlohmann::json& out) const {
  nlohmann::json locks = nlohmann::json::array();
  // An empty reference is written as false, so entry k still stands for marker k.
  for (const Ref<GameObject>& lock : Locks) locks.push_back(lock && lock->ActiveSelf());
  out["locks"] = locks;
}

}  // namespace vt
