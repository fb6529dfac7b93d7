// A theme: the two materials the board, the pattern frame and the lid are painted with.
#pragma once

#include <string>

#include "platform/resources/Material.h"

namespace vt {

struct MaterialsPairSO {
  const Material* Material1 = nullptr;
  const Material* Material2 = nullptr;
  std::string name;  // the document's name ("themes/Strawberry")
};

}  // namespace vt
