// A component that records the lifecycle notifications it receives, for the scene tests.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace vt::test {

class LifecycleProbe : public Component {
  VT_COMPONENT(LifecycleProbe)
 public:
  std::vector<std::string>* log = nullptr;
  std::string label;

  void Note(const char* what) {
    if (log) log->push_back(label + "." + what);
  }
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnStart() override { Note("start"); }
  void Update() override { Note("update"); }
  void LateUpdate() override { Note("late"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
};

}  // namespace vt::test
