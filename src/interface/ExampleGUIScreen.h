// The Example screen's own component: its close button removes the screen through the screen manager.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace vt {

class Button;
class GUIScreen;

class ExampleGUIScreen : public Component {
  VT_COMPONENT(ExampleGUIScreen)
 public:
  Ref<Button> CloseButton;

  // Removes the first open screen of this screen's kind.
  void Example_CloseGuiScreen();

  void OnCreate() override;
  void ReadFields(FieldReader& fields) override;

 private:
  Ref<vt::GUIScreen> GUIScreen;
};

}  // namespace vt
