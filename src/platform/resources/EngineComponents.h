// The engine's own component types (cameras, colliders, interface parts), registered by type name.
#pragma once

namespace vt {

// Registers them with ComponentRegistry; the engine context's constructor calls it (once is enough).
void RegisterEngineComponents();

}  // namespace vt
