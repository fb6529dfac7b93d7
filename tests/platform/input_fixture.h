// The game's action-map document as a test fixture, and a rig that steps input frames of 1/60 s.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/input/InputActionAsset.h"
#include "platform/input/InputState.h"

namespace vt::test {

inline nlohmann::json GameInputDocument() {
  auto action = [](const char* name, const char* type, const char* id, const char* control,
                   const char* interactions, bool initialStateCheck) {
    return nlohmann::json{{"name", name},
                          {"type", type},
                          {"id", id},
                          {"expectedControlType", control},
                          {"processors", ""},
                          {"interactions", interactions},
                          {"initialStateCheck", initialStateCheck}};
  };
  auto binding = [](const char* id, const char* path, const char* groups, const char* actionName) {
    return nlohmann::json{{"name", ""},
                          {"id", id},
                          {"path", path},
                          {"interactions", ""},
                          {"processors", ""},
                          {"groups", groups},
                          {"action", actionName},
                          {"isComposite", false},
                          {"isPartOfComposite", false}};
  };
  return nlohmann::json{
      {"name", "InputActions"},
      {"maps",
       {{{"name", "Actions"},
         {"id", "6a3f0c52-81d4-4f0e-9b7a-2d5c8e1f4a90"},
         {"actions",
          {action("TouchPosition", "Value", "0f6b2d8e-3c41-4a7f-8e95-7b1c2a4d6e03", "Vector2", "", true),
           action("TouchHold", "Button", "a2c4e6f8-1b3d-4f5a-9c7e-0d2f4b6a8c15", "Button", "", false),
           action("TouchTap", "Button", "5e7a9c1b-3d5f-4a2c-8e0b-6f4d2c0a9e27", "Button",
                  "Tap(duration=0.1,pressPoint=0.1)", false),
           action("DEBUG", "Button", "c8e0a2b4-6d8f-4c1e-a3b5-7f9d1e3c5a39", "Button", "", false)}},
         {"bindings",
          {binding("11d3f5a7-9b1c-4e3f-8a5c-7e9b1d3f5a41", "<Mouse>/position", "", "TouchPosition"),
           binding("22e4a6b8-0c2d-4f4a-9b6d-8f0c2e4a6b52", "<Touchscreen>/primaryTouch/position", "",
                   "TouchPosition"),
           binding("33f5b7c9-1d3e-4a5b-8c7e-9a1d3f5b7c63", "<Mouse>/leftButton", "", "TouchHold"),
           binding("44a6c8d0-2e4f-4b6c-9d8f-0b2e4a6c8d74", "<Touchscreen>/primaryTouch/press", "",
                   "TouchHold"),
           binding("55b7d9e1-3f5a-4c7d-8e9a-1c3f5b7d9e85", "<Mouse>/leftButton", "Flagging", "TouchTap"),
           binding("66c8e0f2-4a6b-4d8e-9f0b-2d4a6c8e0f96", "<Touchscreen>/primaryTouch/press", "",
                   "TouchTap"),
           binding("77d9f1a3-5b7c-4e9f-8a1c-3e5b7d9f1aa7", "<Keyboard>/r", "", "DEBUG")}}}}},
      {"controlSchemes",
       {{{"name", "control"}, {"bindingGroup", "control"}, {"devices", nlohmann::json::array()}}}}};
}

// The device driving the pointer in a test: the mouse, or the primary touch.
enum class Pointer { Mouse, Touch };

inline void Press(InputState& s, Pointer p, bool down, Vec2 at = {120, 340}) {
  if (p == Pointer::Mouse) {
    s.SetMousePosition(at);
    s.SetMouseButton(down);
  } else {
    s.SetTouch(down, at);
  }
}

// Steps frames the way the engine does: real time advances by 1/60 s, the back end feeds the frame's
// events, then the actions update. Records the notifications of the button actions as "Action.phase@frame"
// (the pointer position's own notifications only when asked).
class InputRig {
 public:
  explicit InputRig(bool recordPosition = false, const nlohmann::json& document = GameInputDocument())
      : asset(InputActionAsset::FromJson(document, "InputActions.json")) {
    for (InputAction* a : asset->Actions())
      if (recordPosition || a->ValueKind() != InputValueKind::Vector2) Record(*a);
  }

  void Step(const std::function<void(InputState&)>& feed = {}) {
    ++frame;
    time += 1.0 / 60.0;  // summed like a frame clock, so 6 frames land a hair under 0.1 s
    state.BeginFrame();
    if (feed) feed(state);
    asset->Update(state, time);
  }
  void Steps(int count) {
    for (int i = 0; i < count; ++i) Step();
  }
  InputAction& Action(const char* name) { return *asset->FindAction(name, true); }
  // The notifications recorded since the last call.
  std::vector<std::string> Take() { return std::exchange(log, {}); }

  std::unique_ptr<InputActionAsset> asset;
  InputState state;
  int frame = 0;
  double time = 0;
  std::vector<std::string> log;

 private:
  void Record(InputAction& a) {
    auto add = [this, &a](InputCallbackList& list, const char* phase) {
      list.Add([this, name = a.Name(), phase](const InputCallbackContext&) {
        log.push_back(name + "." + phase + "@" + std::to_string(frame));
      });
    };
    add(a.started, "started");
    add(a.performed, "performed");
    add(a.cancelled, "cancelled");
  }
};

}  // namespace vt::test
