// The registry of enabled colliders, kept by the enabling and disabling steps.
#include "platform/physics/Collider.h"

#include <algorithm>

namespace vt {
namespace {
std::vector<Collider*>& Registry() {
  static std::vector<Collider*> colliders;
  return colliders;
}
void Forget(Collider* c) {
  auto& list = Registry();
  list.erase(std::remove(list.begin(), list.end(), c), list.end());
}
}  // namespace

Collider::~Collider() { Forget(this); }

const std::vector<Collider*>& Collider::AllEnabled() { return Registry(); }

void Collider::OnEnable() {
  if (std::find(Registry().begin(), Registry().end(), this) == Registry().end()) Registry().push_back(this);
}

void Collider::OnDisable() { Forget(this); }

}  // namespace vt
