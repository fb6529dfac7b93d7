// The scene as JSON for --dump and the scenario tests.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace vt {

class GameObject;
class Scene;

// {"frame": F, "t": T, "objects": [...]}: one entry per live object in hierarchy order with "path"
// (names from the root joined by '/'), "active" (in the hierarchy), "tag", "position", "euler" (world),
// "scale" (local), "components" (type names), and the members each component's DumpFields adds. A
// member a component adds that the entry already has is written as "<Type>.<member>" instead.
nlohmann::json DumpScene(const Scene& scene, long long frame, double t);
nlohmann::json DumpObject(const GameObject& object);

}  // namespace vt
