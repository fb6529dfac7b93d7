// Listing and destroying the direct children of a scene object (levels are torn down with these).
#pragma once

#include <vector>

namespace vt {

class Transform;

// The direct children of parent, in hierarchy order (inactive ones only with includeInactive).
std::vector<Transform*> Orv_GetFirstLevelChildren(Transform& parent, bool includeInactive);
// Destroys every direct child, active or not, at the end of the frame; returns its argument.
Transform& Orv_DestroyAllChildren(Transform& transform);
// Destroys every direct child, active or not, within the call; returns its argument.
Transform& Orv_DestroyImmediateAllChildren(Transform& transform);

// The same operations as a class, for callers that name the toolkit.
struct TransformEx {
  static std::vector<Transform*> Orv_GetFirstLevelChildren(Transform& parent, bool includeInactive) {
    return vt::Orv_GetFirstLevelChildren(parent, includeInactive);
  }
  static Transform& Orv_DestroyAllChildren(Transform& transform) {
    return vt::Orv_DestroyAllChildren(transform);
  }
  static Transform& Orv_DestroyImmediateAllChildren(Transform& transform) {
    return vt::Orv_DestroyImmediateAllChildren(transform);
  }
};
using TransformExtensions = TransformEx;

}  // namespace vt
