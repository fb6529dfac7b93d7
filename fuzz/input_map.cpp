// Fuzzes the input action map: reading and checking the document, building the live actions from it and
// running them through a press, a drag, a release and a key.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "FuzzEngine.h"
#include "platform/core/DataError.h"
#include "platform/input/InputActionAsset.h"
#include "platform/input/InputState.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vt::StartFuzzEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vt;
  nlohmann::json document = nlohmann::json::parse(data, data + size, nullptr, false);
  if (document.is_discarded()) return 0;
  std::unique_ptr<InputActionAsset> asset;
  try {
    asset = InputActionAsset::FromJson(document, "InputActions.json");
  } catch (const DataError&) {
    return 0;  // refused with a message naming the place
  }
  // Listeners read the value they are told of, as the game's do.
  for (InputAction* action : asset->Actions()) {
    auto read = [](const InputCallbackContext& context) { (void)context.ReadValue<Vec2>(); };
    action->started.Add(read);
    action->performed.Add(read);
    action->cancelled.Add(read);
  }
  asset->Enable();
  InputState state;
  double time = 0;
  auto frame = [&](auto&& feed) {
    state.BeginFrame();
    feed();
    asset->Update(state, time += 1.0 / 60);
  };
  frame([&] { state.SetTouch(true, {100, 200}); });
  frame([&] { state.SetTouch(true, {140, 260}); });
  frame([&] { state.SetTouch(false, {140, 260}); });
  frame([&] {
    state.SetMouseButton(true);
    state.SetMousePosition({10, 20});
  });
  frame([&] { state.SetMouseButton(false); });
  frame([&] { state.SetKey("r", true); });
  frame([&] { state.SetKey("r", false); });
  time += 1;
  frame([] {});
  asset->Disable();
  return 0;
}
