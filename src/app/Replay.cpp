// The replay document: parsing with clear errors, playback and recording.
#include "app/Replay.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "platform/core/DataError.h"
#include "platform/input/InputState.h"
#include "platform/resources/DocumentFile.h"

namespace vt {
namespace {

using nlohmann::json;

// Screen and world points beyond this are no place a finger or a piece can be; within it every
// projection and ray stays finite in float.
constexpr double kMaxCoordinate = 1'000'000;

// The place is a slash-separated path to the value, such as /input/3/at, and goes into the error
// so the reader can find the entry. Strings and booleans are refused, not converted.
double NumberAt(const json& j, const std::string& file, const std::string& place) {
  if (!j.is_number()) throw DataError(file, place, "a number");
  double v = j.get<double>();
  if (!std::isfinite(v)) throw DataError(file, place, "a finite number");
  return v;
}

// The list must have exactly N elements, and an error in one element names its index: a string as
// the second number of entry 3's world point is reported at /input/3/world/1.
template <size_t N>
std::array<double, N> VectorAt(const json& j, const std::string& file, const std::string& place,
                               double limit = kMaxCoordinate) {
  if (!j.is_array() || j.size() != N)
    throw DataError(file, place, "a list of " + std::to_string(N) + " numbers");
  std::array<double, N> out{};
  for (size_t i = 0; i < N; ++i) {
    std::string at = place + "/" + std::to_string(i);
    out[i] = NumberAt(j[i], file, at);
    // The limit applies to the magnitude and is itself allowed: with the default, -1000000 passes
    // and -1000001 throws.
    if (std::fabs(out[i]) > limit)
      throw DataError(file, at,
                      "a number between -" + std::to_string(static_cast<long long>(limit)) + " and " +
                          std::to_string(static_cast<long long>(limit)));
  }
  return out;
}

// The slot of a pointer entry: 0, 1 or 2, compared without conversion (4294967296 is no slot 0).
bool IsSlot(const json& j) {
  // The library counts unsigned values as integers too, so the unsigned case has to come first.
  // Negative numbers reach the signed test and fail there; a number written as 1.0 is held as
  // floating point and is no slot.
  if (j.is_number_unsigned()) return j.get<unsigned long long>() <= 2;
  if (j.is_number_integer()) return j.get<long long>() >= 0 && j.get<long long>() <= 2;
  return false;
}

}  // namespace

// Checks and converts in one pass, throwing at the first problem, so a caller gets either a
// complete Replay or none. Unknown names are errors at both levels: a misspelt field cannot
// silently change what a replay does.
Replay ParseReplay(const json& doc, const std::string& file) {
  if (!doc.is_object()) throw DataError(file, "", "a replay object with \"input\"");
  Replay r;
  for (auto& [key, value] : doc.items())
    if (key != "size" && key != "input") throw DataError(file, "/" + key, "only \"size\" and \"input\"");
  if (doc.contains("size")) {
    // The limit passed here bounds only the magnitude, so -5 or 3 gets through to the range test
    // that follows. Without "size" the defaults of Replay stay.
    auto s = VectorAt<2>(doc["size"], file, "/size", 16384);
    if (s[0] < 16 || s[1] < 16 || s[0] > 16384 || s[1] > 16384)
      throw DataError(file, "/size", "a width and height between 16 and 16384 pixels");
    // Fractions are cut off after the range test: 540.9 becomes 540, while 15.9 has already been
    // refused.
    r.width = static_cast<int>(s[0]);
    r.height = static_cast<int>(s[1]);
  }
  // The list is required but may be empty, which gives a replay that is finished from the start.
  if (!doc.contains("input") || !doc["input"].is_array())
    throw DataError(file, "/input", "a list of input entries");
  double previous = 0;
  for (size_t i = 0; i < doc["input"].size(); ++i) {
    const json& e = doc["input"][i];
    std::string place = "/input/" + std::to_string(i);
    if (!e.is_object()) throw DataError(file, place, "an input entry object");
    ReplayEntry entry;
    if (!e.contains("at")) throw DataError(file, place + "/at", "the time of the entry in seconds");
    entry.at = NumberAt(e["at"], file, place + "/at");
    if (entry.at < 0 || entry.at > kMaxRunSeconds)
      throw DataError(
          file, place + "/at",
          "a time from 0 to " + std::to_string(static_cast<long long>(kMaxRunSeconds)) + " seconds");
    // ReplayPlayer::Apply stops at the first entry that is not yet due, so an earlier time further
    // down would be held up behind a later one. Equal times are accepted and keep their document
    // order: 1.0, 1.0, 1.3 passes, 1.3, 1.2 throws.
    if (entry.at < previous) throw DataError(file, place + "/at", "entries in time order");
    previous = entry.at;
    bool isPointer = e.contains("pointer"), isKey = e.contains("key");
    // Equal flags mean both fields or neither; an entry is exactly one of the two kinds.
    if (isPointer == isKey) throw DataError(file, place, "either \"pointer\" or \"key\"");
    for (auto& [key, value] : e.items()) {
      // This list covers both kinds of entry; fields that belong to the other kind are refused in
      // the branches below.
      static const char* kAllowed[] = {"at", "pointer", "key", "slot", "world", "screen", "device", "state"};
      bool known = false;
      for (const char* k : kAllowed) known = known || key == k;
      if (!known)
        throw DataError(file, place + "/" + key,
                        "a known field (at, pointer, key, slot, world, screen, device, state)");
    }
    if (isPointer) {
      entry.kind = ReplayEntry::Kind::Pointer;
      const json& p = e["pointer"];
      // Comparing the JSON value directly needs no type check: a number or null equals none of the
      // strings and ends in the error.
      if (p == "down")
        entry.action = ReplayEntry::Action::Down;
      else if (p == "move")
        entry.action = ReplayEntry::Action::Move;
      else if (p == "up")
        entry.action = ReplayEntry::Action::Up;
      else
        throw DataError(file, place + "/pointer", "\"down\", \"move\" or \"up\"");
      // Each contains() adds 0 or 1, so the sum is the number of targets named.
      int targets = e.contains("slot") + e.contains("world") + e.contains("screen");
      if (targets > 1) throw DataError(file, place, "at most one of \"slot\", \"world\" and \"screen\"");
      // A press or release without a target happens where the pointer already is, but a move
      // without one would change nothing.
      if (entry.action == ReplayEntry::Action::Move && targets == 0)
        throw DataError(file, place, "a target for the move: \"slot\", \"world\" or \"screen\"");
      if (e.contains("slot")) {
        if (!IsSlot(e["slot"])) throw DataError(file, place + "/slot", "a tray slot number: 0, 1 or 2");
        entry.target = ReplayEntry::Target::Slot;
        // IsSlot has limited the value to 0 to 2, so the conversion to int cannot change it.
        entry.slot = e["slot"].get<int>();
      } else if (e.contains("world")) {
        auto w = VectorAt<3>(e["world"], file, place + "/world");
        entry.target = ReplayEntry::Target::World;
        entry.world = {static_cast<float>(w[0]), static_cast<float>(w[1]), static_cast<float>(w[2])};
      } else if (e.contains("screen")) {
        auto s = VectorAt<2>(e["screen"], file, place + "/screen");
        entry.target = ReplayEntry::Target::Screen;
        entry.screen = {static_cast<float>(s[0]), static_cast<float>(s[1])};
      }
      // A missing device means the mouse, as does naming it.
      if (e.contains("device")) {
        if (e["device"] == "touch")
          entry.touch = true;
        else if (e["device"] != "mouse")
          throw DataError(file, place + "/device", "\"mouse\" or \"touch\"");
      }
      if (e.contains("state")) throw DataError(file, place + "/state", "no \"state\" on a pointer entry");
    } else {
      entry.kind = ReplayEntry::Kind::Key;
      if (!e["key"].is_string() || e["key"].get<std::string>().empty())
        throw DataError(file, place + "/key", "a key name such as \"r\"");
      entry.key = e["key"].get<std::string>();
      // For a key, Move stands for press and release, the meaning of an entry without "state".
      entry.action = ReplayEntry::Action::Move;
      if (e.contains("state")) {
        if (e["state"] == "down")
          entry.action = ReplayEntry::Action::Down;
        else if (e["state"] == "up")
          entry.action = ReplayEntry::Action::Up;
        else
          throw DataError(file, place + "/state", "\"down\" or \"up\"");
      }
      if (e.contains("slot") || e.contains("world") || e.contains("screen") || e.contains("device"))
        throw DataError(file, place, "no pointer target on a key entry");
    }
    r.input.push_back(entry);
  }
  return r;
}

Replay ParseReplayText(std::string_view text, const std::string& file) {
  return ParseReplay(ParseDocument(text, file), file);
}

Replay LoadReplay(const std::string& path) { return ParseReplayText(ReadDocumentText(path), path); }

// The reverse of ParseReplay. Whatever equals the parser's default is left out (the mouse, a
// missing target, the state of a plain key press), so reading the result gives the same entries.
json ReplayToJson(const Replay& r) {
  json input = json::array();
  for (const ReplayEntry& e : r.input) {
    json j;
    j["at"] = e.at;
    if (e.kind == ReplayEntry::Kind::Key) {
      j["key"] = e.key;
      if (e.action == ReplayEntry::Action::Down) j["state"] = "down";
      if (e.action == ReplayEntry::Action::Up) j["state"] = "up";
    } else {
      j["pointer"] = e.action == ReplayEntry::Action::Down ? "down"
                     : e.action == ReplayEntry::Action::Up ? "up"
                                                           : "move";
      if (e.target == ReplayEntry::Target::Screen) j["screen"] = {e.screen.x, e.screen.y};
      if (e.target == ReplayEntry::Target::World) j["world"] = {e.world.x, e.world.y, e.world.z};
      if (e.target == ReplayEntry::Target::Slot) j["slot"] = e.slot;
      if (e.touch) j["device"] = "touch";
    }
    input.push_back(std::move(j));
  }
  return json{{"size", {r.width, r.height}}, {"input", std::move(input)}};
}

// Called once per frame. Plain key presses from the previous call are released before new entries
// are applied, so such a key stays down from one call to the next, and a second press of it due
// now follows its release.
void ReplayPlayer::Apply(InputState& input, double gameTime) {
  for (const std::string& key : keysToRelease_) input.SetKey(key, false);
  keysToRelease_.clear();
  // The small tolerance absorbs rounding in the game time: an entry at 1.3 is due at 1.2999999995.
  // After a jump in time, all entries passed over are applied in this one call, in order.
  while (next_ < replay_.input.size() && replay_.input[next_].at <= gameTime + 1e-9) {
    const ReplayEntry& e = replay_.input[next_++];
    if (e.kind == ReplayEntry::Kind::Key) {
      if (e.action != ReplayEntry::Action::Up) input.SetKey(e.key, true);
      if (e.action == ReplayEntry::Action::Up) input.SetKey(e.key, false);
      if (e.action == ReplayEntry::Action::Move) keysToRelease_.push_back(e.key);
      continue;
    }
    // Stays empty when the entry has no target or its target has no place on the screen.
    std::optional<Vec2> point;
    switch (e.target) {
      case ReplayEntry::Target::None:
        break;
      case ReplayEntry::Target::Screen:
        point = e.screen;
        break;
      case ReplayEntry::Target::World:
        if (targets_.worldToScreen) point = targets_.worldToScreen(e.world);
        break;
      // Two steps, slot to world and world to screen; an empty result from either, such as an
      // empty slot, leaves the point unset.
      case ReplayEntry::Target::Slot:
        if (targets_.slotPosition && targets_.worldToScreen)
          if (auto w = targets_.slotPosition(e.slot)) point = targets_.worldToScreen(*w);
        break;
    }
    // A world point on the camera's plane has no screen point: the pointer stays where it is.
    if (point && !(std::isfinite(point->x) && std::isfinite(point->y))) point.reset();
    // Without a point, the last position of the same device is used, so a touch entry never takes
    // over the mouse's position.
    Vec2 at = point.value_or(e.touch ? input.TouchPosition() : input.MousePosition());
    // A move keeps the present pressed state, so a drag stays a drag and a hover stays a hover.
    bool pressed = e.action == ReplayEntry::Action::Down ? true
                   : e.action == ReplayEntry::Action::Up
                       ? false
                       : (e.touch ? input.TouchPressed() : input.MouseButton());
    if (e.touch) {
      input.SetTouch(pressed, at);
    } else {
      // SetTouch takes state and position together, but the mouse has two calls: the position goes
      // first so that the button changes with the pointer already in place.
      input.SetMousePosition(at);
      if (e.action != ReplayEntry::Action::Move) input.SetMouseButton(pressed);
    }
  }
}

void ReplayRecorder::PointerMove(double at, Vec2 screen, bool touch) {
  // Several moves within one frame: only the last position matters to the game.
  if (!replay_.input.empty()) {
    ReplayEntry& last = replay_.input.back();
    // Only the very last entry can be overwritten, so a press between two moves keeps both, and
    // the order of events survives. Moves at 1.5 to (10, 10) and then (20, 15) leave one entry at
    // (20, 15). The exact comparison of times relies on events of one frame being given the same
    // value.
    if (last.kind == ReplayEntry::Kind::Pointer && last.action == ReplayEntry::Action::Move &&
        last.at == at && last.touch == touch) {
      last.screen = screen;
      return;
    }
  }
  ReplayEntry e;
  e.at = at;
  e.action = ReplayEntry::Action::Move;
  e.target = ReplayEntry::Target::Screen;
  e.screen = screen;
  e.touch = touch;
  replay_.input.push_back(e);
}

void ReplayRecorder::PointerDown(double at, Vec2 screen, bool touch) { Press(at, screen, touch, true); }
void ReplayRecorder::PointerUp(double at, Vec2 screen, bool touch) { Press(at, screen, touch, false); }

// Unlike moves, presses and releases are never merged: a down and an up with the same time remain
// two entries.
void ReplayRecorder::Press(double at, Vec2 screen, bool touch, bool down) {
  ReplayEntry e;
  e.at = at;
  e.action = down ? ReplayEntry::Action::Down : ReplayEntry::Action::Up;
  e.target = ReplayEntry::Target::Screen;
  e.screen = screen;
  e.touch = touch;
  replay_.input.push_back(e);
}

// Records each edge as its own entry, never as the combined press and release, so playback holds
// the key for as long as the session did.
void ReplayRecorder::Key(double at, const std::string& key, bool down) {
  ReplayEntry e;
  e.at = at;
  e.kind = ReplayEntry::Kind::Key;
  e.key = key;
  e.action = down ? ReplayEntry::Action::Down : ReplayEntry::Action::Up;
  replay_.input.push_back(e);
}

bool ReplayRecorder::Save(const std::string& path) const {
  // Binary mode keeps line ends the same on each platform; an existing file is replaced.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out << ReplayToJson(replay_).dump(1) << '\n';
  return static_cast<bool>(out);
}

}  // namespace vt
