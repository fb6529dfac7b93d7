// Hierarchy-order keys from sibling indices.
#include "platform/ui/HierarchyOrder.h"

#include <algorithm>

#include "platform/scene/GameObject.h"

namespace vt {

// Climbs from object to the top level collecting sibling indices, then reverses them: child 2 of
// root 0 gives {0, 2}.
std::vector<int> HierarchyKey(const GameObject& object) {
  std::vector<int> key;
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) key.push_back(t->GetSiblingIndex());
  std::reverse(key.begin(), key.end());
  return key;
}

}  // namespace vt
