// Registers the debug switches' configuration kind.
#include "flow/EditorConfiguration.h"

namespace vt {

VT_REGISTER_CONFIGURATION(EditorConfiguration)

}  // namespace vt
