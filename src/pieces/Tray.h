// The tray: its three slot groups, for levels with one, two or three pieces.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace vt {

class OneTray;

class Tray : public Component {
  VT_COMPONENT(Tray)
 public:
  Ref<OneTray> One;
  Ref<OneTray> Two;
  Ref<OneTray> Three;

  void ReadFields(FieldReader& fields) override;
};

}  // namespace vt
