// Fuzzes the replay file: reading it (JSON, then entry by entry), writing it back and playing it into
// the input state.
#include "app/Replay.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "FuzzEngine.h"
#include "platform/core/DataError.h"
#include "platform/input/InputState.h"

namespace {

std::string g_path;

void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vt::StartFuzzEngine();
  char folder[] = "/tmp/vantrel-fuzz-replay-XXXXXX";
  if (!mkdtemp(folder)) std::abort();
  g_path = std::string(folder) + "/replay.json";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vt;
  {
    std::ofstream out(g_path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  Replay replay;
  try {
    replay = LoadReplay(g_path);
  } catch (const DataError&) {
    return 0;  // refused with a message: what a malformed replay must get
  }

  // What is written back reads back entry for entry.
  Replay again = ParseReplay(ReplayToJson(replay), "written back");
  Check(again.input.size() == replay.input.size() && again.width == replay.width &&
        again.height == replay.height);

  // Playback at the time of every entry, then once past the end; targets land on the screen plainly.
  ReplayPlayer::Targets targets{[](int slot) -> std::optional<Vec3> {
                                  if (slot < 0 || slot > 2) return std::nullopt;
                                  return Vec3{static_cast<float>(slot), -1, 0};
                                },
                                [](Vec3 world) -> std::optional<Vec2> {
                                  return Vec2{world.x * 100 + 270, world.y * 100 + 480};
                                }};
  ReplayPlayer player(replay, targets);
  InputState input;
  for (const ReplayEntry& entry : replay.input) {
    input.BeginFrame();
    player.Apply(input, entry.at);
  }
  input.BeginFrame();
  player.Apply(input, replay.LastTime() + 1);
  Check(player.Finished());
  return 0;
}
