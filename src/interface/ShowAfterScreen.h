// Holds part of a screen back while another screen is still up, so one thing ends before the next shows.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "interface/GUIScreenType.h"
#include "platform/scene/Component.h"

namespace vt {

// Sits on an object with a fade group inside a screen (a tutorial's hint, say). While a screen of kind
// `after` is in the scene (a win panel, also while it fades out), the group is kept invisible; then it fades
// in over fadeTime. The screen itself opens and closes as before; only what it shows waits.
class ShowAfterScreen : public Component {
  VT_COMPONENT(ShowAfterScreen)
 public:
  GUIScreenType after = GUIScreenType::GameoverWin;
  float fadeTime = 0.25f;

  void OnEnable() override;
  void LateUpdate() override;
  void ReadFields(FieldReader& fields) override;
  void DumpFields(nlohmann::json& out) const override;

 private:
  bool Waiting() const;
  float shown_ = 0;
};

}  // namespace vt
