// The game's component types, configuration kinds and authored calls, registered by name.
#pragma once

namespace vt {

// Registers every type the game's documents name (components, configuration kinds, the calls buttons
// and screen hooks make), so that templates and scenes can be built; the app and every test program call
// it at start-up, before the data is read. Calling it again does nothing.
void RegisterGameComponents();

}  // namespace vt
