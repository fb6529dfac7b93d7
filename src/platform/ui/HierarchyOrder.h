// The scene's hierarchy order (depth first, parents before children) as a comparable key.
#pragma once

#include <vector>

namespace vt {

class GameObject;

// Sibling indices from the top level down to object; comparing two keys lexicographically gives their
// hierarchy order (an ancestor's key is a prefix of its descendants', so it comes first).
std::vector<int> HierarchyKey(const GameObject& object);

}  // namespace vt
