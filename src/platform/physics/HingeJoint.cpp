// The hinge joint's fields.
#include "platform/physics/HingeJoint.h"

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "platform/scene/GameObject.h"

namespace vt {

// Moves a hinge's settings between JSON and the component. Reading first checks the names in the
// entry against a fixed list, then reads the plain fields, and last unpacks the nested limits by
// hand.
void HingeJoint::ReadFields(FieldReader& fields) {
  // limits is a nested object, so this reader walks the entry itself and checks its members here.
  static const std::set<std::string, std::less<>> known = {
      "type",      "connectedBody", "anchor", "axis", "autoConfigureConnectedAnchor", "connectedAnchor",
      "useLimits", "limits"};
  const nlohmann::json& entry = fields.Json();
  for (auto it = entry.begin(); it != entry.end(); ++it)
    if (!known.contains(it.key()))
      fields.Fail(it.key(), "a field of HingeJoint (it has no field \"" + it.key() + "\")");
  fields.Read("connectedBody", connectedBody);
  fields.Read("anchor", anchor);
  fields.Read("axis", axis);
  fields.Read("autoConfigureConnectedAnchor", autoConfigureConnectedAnchor);
  fields.Read("connectedAnchor", connectedAnchor);
  fields.Read("useLimits", useLimits);
  if (!fields.Has("limits")) return;
  const nlohmann::json& j = entry.at("limits");
  std::string place = fields.PlaceOf("limits");
  if (!j.is_object()) fields.Fail("limits", "an object {\"min\": degrees, \"max\": degrees}");
  // A misspelt member such as "mn" throws here, with a place that ends in "/mn".
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "min" && it.key() != "max")
      throw DataError(fields.File(), place + "/" + it.key(), "only \"min\" and \"max\" in limits");
  // Each bound is read on its own, so {"max": 30} leaves min as it was: 0 on a new joint, or the
  // template's value when an override is read after it.
  if (j.contains("min")) fields.ReadValue(j.at("min"), place + "/min", limits.min);
  if (j.contains("max")) fields.ReadValue(j.at("max"), place + "/max", limits.max);
}

void HingeJoint::DumpFields(nlohmann::json& out) const {
  // The body is written as its object's name, not a path, and as JSON null when the hinge has
  // none.
  out["connectedBody"] = connectedBody ? nlohmann::json(connectedBody->Owner().Name()) : nlohmann::json();
  out["axis"] = {axis.x, axis.y, axis.z};
  out["useLimits"] = useLimits;
  out["limits"] = {{"min", limits.min}, {"max", limits.max}};
}

}  // namespace vt
