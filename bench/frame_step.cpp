// One frame step of a scene with about 100 objects, 20 running tweens and 10 waiting routines.
#include <benchmark/benchmark.h>

#include "platform/routine/Routine.h"
#include "platform/runtime/EngineContext.h"
#include "platform/runtime/Runtime.h"
#include "platform/tween/Tween.h"

namespace vt {
namespace {

struct Spinner : Component {
  VT_COMPONENT(Spinner)
  float angle = 0;
  void Update() override { angle += 1.0f; }
};

Routine Waiter() {
  // At steps of 1/60 s, each routine sleeps through about 30 frames between wakes, so most steps
  // only find it waiting.
  for (;;) co_await WaitForSeconds(0.5);
}

void BM_FrameStep(benchmark::State& state) {
  EngineContext engine;
  EngineContext::Scope current(engine);
  Runtime rt;
  Scene& scene = rt.GetScene();
  std::vector<GameObject*> objects;
  for (int i = 0; i < 10; ++i) {
    GameObject* parent = scene.CreateObject("group" + std::to_string(i));
    objects.push_back(parent);
    for (int k = 0; k < 9; ++k) {
      GameObject* child = scene.CreateObject("item" + std::to_string(k), &parent->GetTransform());
      child->AddComponent<Spinner>();
      objects.push_back(child);
    }
  }
  // Index 0 is the first group, which has no Spinner; index 1 is its first item, which has one.
  Component* host = objects[1]->GetComponent<Spinner>();
  for (int i = 0; i < 10; ++i) host->StartRoutine(Waiter());
  // Tops the running tweens back up to 20 as they end. The count picks the object: counts 0 to 19
  // give indices 0, 3, 6 up to 57 of the 100.
  auto refill = [&] {
    while (rt.Tweens().Count() < 20) {
      GameObject* go = objects[rt.Tweens().Count() * 3 % objects.size()];
      tween::Move(go->GetTransform(), {1, 2, 3}, 1.0f).SetEase(Ease::OutExpo);
    }
  };
  // One step outside the measured loop, so first-step work is not timed.
  rt.Step(1.0 / 60);
  for (auto _ : state) {
    refill();
    rt.Step(1.0 / 60);
  }
  state.counters["objects"] = static_cast<double>(scene.ObjectCount());
  // Read after the last step with no refill, so it can be below 20.
  state.counters["tweens"] = static_cast<double>(rt.Tweens().Count());
  state.counters["routines"] = static_cast<double>(rt.Routines().Count());
}
BENCHMARK(BM_FrameStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vt
