// The edit-time check of a level definition.
#include "flow/LevelSO.h"

#include "platform/core/Log.h"

namespace vt {

void LevelSO::OnValidate() {
  if (static_cast<int>(Shapes.size()) <= SIZE) return;
  Log::Error("Max array length is " + std::to_string(SIZE) + "!");
  Shapes.resize(SIZE);
}

}  // namespace vt
