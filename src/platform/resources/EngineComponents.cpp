// The list of the engine's component types that documents name.
#include "platform/resources/EngineComponents.h"

#include <mutex>

#include "platform/camera/Camera.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace vt {

// Adds the engine's component types to the shared ComponentRegistry, which ObjectEntry::Parse asks
// before it accepts a component's "type", so this has to run before a document naming one of them
// is parsed.
void RegisterEngineComponents() {
  static std::once_flag once;
  // Concurrent callers wait until the list has been run, so whoever returns finds the types
  // registered. If a registration throws, the flag stays unset and the next call starts again from
  // the first type.
  std::call_once(once, [] {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    registry.Register<BoxCollider>();
    registry.Register<Button>();
    registry.Register<Camera>();
    registry.Register<Canvas>();
    registry.Register<CanvasGroup>();
    registry.Register<CapsuleCollider>();
    registry.Register<EventSystem>();
    registry.Register<HingeJoint>();
    registry.Register<Image>();
    registry.Register<MeshRenderer>();
    registry.Register<ParticleSystem>();
    registry.Register<RectTransform>();
    registry.Register<Rigidbody>();
    registry.Register<Text>();
  });
}

}  // namespace vt
