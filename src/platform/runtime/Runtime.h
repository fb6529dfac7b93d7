// The running game's engine: one scene, its clock, routines, tweens and input, stepped in the frame order.
#pragma once

#include <functional>
#include <vector>

#include "platform/math/Rect.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/scene/Scene.h"
#include "platform/time/GameTime.h"
#include "platform/tween/Tween.h"

namespace vt {

class EngineContext;
class InputActionAsset;
class InputState;

// Screen size in pixels and the safe area (origin bottom-left).
struct ScreenInfo {
  int width = 540, height = 960;
  Rect safeArea{0, 0, 540, 960};
  float dpi = 160;
};

class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // A runtime is in use in the engine context current when it is made, from then until it is destroyed
  // (the one made before comes back then); game code reaches the engine through the one in use.
  static Runtime& Current();
  static bool Exists();

  // One frame, in this order: time advances by dt (game time scaled, real time not); input is read
  // and the input actions deliver their notifications; first-frame steps of new components; updates;
  // routines resume; tweens and delayed calls advance and complete; late updates; end-of-frame
  // destruction. Drawing is the back end's, between steps.
  void Step(double dt);

  Scene& GetScene() { return *scene_; }
  GameTime& Time() { return time_; }
  RoutineScheduler& Routines() { return routines_; }
  TweenEngine& Tweens() { return tweens_; }
  InputState& Input() { return *input_; }
  ScreenInfo& Screen() { return screen_; }

  // Action assets that are alive; the input step updates each of them.
  void RegisterActions(InputActionAsset* asset);
  void UnregisterActions(InputActionAsset* asset);

  // Called right after time advances, before input is read (replays feed input there). Back ends may
  // also feed input between frames; the edges (presses, releases) of one frame are cleared after it.
  std::function<void()> onBeforeInput;

 private:
  GameTime time_;
  RoutineScheduler routines_;
  TweenEngine tweens_;
  std::unique_ptr<InputState> input_;
  std::vector<InputActionAsset*> actionAssets_;
  ScreenInfo screen_;
  std::unique_ptr<Scene> scene_;
  EngineContext* context_ = nullptr;
  Runtime* previous_ = nullptr;
};

}  // namespace vt
