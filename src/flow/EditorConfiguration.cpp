// Registers the debug switches' configuration kind.
#include "flow/EditorConfiguration.h"

namespace vt {}  // namespace vt
