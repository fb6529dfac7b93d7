// Recorded input: the replay document, playing it into the input state, and recording a session.
//
//   {"size": [540, 960], "input": [
//     {"at": 1.0, "pointer": "down", "slot": 0},          press on the piece waiting in tray slot 0
//     {"at": 1.3, "pointer": "move", "world": [0, -1, 0]}, to the screen point of that world point
//     {"at": 1.4, "pointer": "move", "screen": [270, 400]}, pixels, origin bottom-left
//     {"at": 1.6, "pointer": "up"},
//     {"at": 2.0, "key": "r"}]}                             a key pressed (and released a frame later)
// A pointer entry may name a target (slot, world or screen) or none (the pointer stays where it is);
// "device": "touch" feeds the primary touch instead of the mouse. "key" entries may say
// "state": "down" or "up" to press or release only.
#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector.h"

namespace vt {

class InputState;

struct ReplayEntry {
  double at = 0;
  enum class Kind { Pointer, Key } kind = Kind::Pointer;
  enum class Action {
    Down,
    Move,
    Up
  } action = Action::Move;  // for keys: Down, Up, or Move = press and release
  bool touch = false;
  enum class Target { None, Slot, World, Screen } target = Target::None;
  int slot = 0;
  Vec3 world{};
  Vec2 screen{};
  std::string key;
};

struct Replay {
  int width = 540, height = 960;
  std::vector<ReplayEntry> input;

  double LastTime() const { return input.empty() ? 0 : input.back().at; }
};

// Throw DataError (file, place, what was expected) for a malformed document. ParseReplayText takes
// the document's text (file only names it in messages); LoadReplay reads a regular file first.
Replay ParseReplay(const nlohmann::json& doc, const std::string& file);
Replay ParseReplayText(std::string_view text, const std::string& file);
Replay LoadReplay(const std::string& path);
nlohmann::json ReplayToJson(const Replay& replay);

// Feeds a replay into the input state, frame by frame.
class ReplayPlayer {
 public:
  // Where a target lands on the screen: slot -> the world position of that tray slot's piece (none when
  // the slot is empty); world -> screen pixels through the main camera.
  struct Targets {
    std::function<std::optional<Vec3>(int slot)> slotPosition;
    std::function<std::optional<Vec2>(Vec3 world)> worldToScreen;
  };

  ReplayPlayer(Replay replay, Targets targets) : replay_(std::move(replay)), targets_(std::move(targets)) {}

  // Applies every entry whose time has come (game time at least "at"). Keys pressed by a plain key
  // entry are released on the next call.
  void Apply(InputState& input, double gameTime);
  bool Finished() const { return next_ >= replay_.input.size(); }
  const Replay& Document() const { return replay_; }

 private:
  Replay replay_;
  Targets targets_;
  size_t next_ = 0;
  std::vector<std::string> keysToRelease_;
};

// Records what a window session fed into the input state, entry by entry, with the game time of the
// frame that received it.
class ReplayRecorder {
 public:
  ReplayRecorder(int width, int height) { replay_.width = width, replay_.height = height; }
  void PointerMove(double at, Vec2 screen, bool touch);
  void PointerDown(double at, Vec2 screen, bool touch);
  void PointerUp(double at, Vec2 screen, bool touch);
  void Key(double at, const std::string& key, bool down);
  bool Save(const std::string& path) const;
  const Replay& Document() const { return replay_; }

 private:
  void Press(double at, Vec2 screen, bool touch, bool down);
  Replay replay_;
};

}  // namespace vt
