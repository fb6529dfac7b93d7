// The screen manager's example: commands that open and remove the Example screen.
#pragma once

#include "platform/scene/Component.h"

namespace vt {

class ExampleController : public Component {
  VT_COMPONENT(ExampleController)
 public:
  void ShowExampleGUI();
  void RemoveExampleGUI();
};

}  // namespace vt
