// Per-scene singleton base: Instance() finds the scene's component of type T, or makes an emergency one.
#pragma once

#include <string>

#include "platform/runtime/EngineContext.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"

namespace vt {

template <class T>
class SingletonBehaviour : public Component {
 public:
  // The one component of type T: the cached one while its object lives; otherwise the first active one
  // in the scene; otherwise a new object named "<T>_EMERGENCY_SINGLETON" carrying a fresh T (it has no
  // configured references: it only keeps callers from failing when the scene lacks the real one).
  static T* Instance() {
    Ref<T>& _instance = Cache();
    if (!_instance) {
      Scene& scene = Runtime::Current().GetScene();
      T* found = scene.FindObjectOfType<T>();
      if (!found) {
        GameObject* go = scene.CreateObject(std::string(T::kTypeName) + "_EMERGENCY_SINGLETON");
        found = go->template AddComponent<T>();
      }
      _instance = Ref<T>(found);
    }
    return _instance.get();
  }
  // The cache alone, without searching (none when unset or destroyed).
  static T* CachedInstance() { return EngineContext::Exists() ? Cache().get() : nullptr; }

 private:
  struct Cached {
    Ref<T> instance;
  };
  // Kept in the engine context, so a context never sees another's objects.
  static Ref<T>& Cache() { return EngineContext::Current().Part<Cached>().instance; }
};

}  // namespace vt
