// The preference store: a JSON object of values in memory, read from and saved to prefs.json.
#include "platform/storage/Prefs.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "platform/core/CharConv.h"
#include "platform/core/Log.h"
#include "platform/runtime/EngineContext.h"
#include "platform/storage/Storage.h"

namespace vt {
namespace {
// Getters and setters work on one JSON object in memory, which Values fills from disk at the first
// access and again after a change of the persistent folder. Only Save writes it back, so unsaved
// changes are lost on a reload or a folder change. A file is accepted only as a JSON object of
// numbers and texts; otherwise it is renamed out of the way and the store starts empty.
struct Store {
  nlohmann::json values = nlohmann::json::object();
  std::string loadedFrom;  // the persistent folder the values came from
  bool loaded = false;
};

Store& TheStore() { return EngineContext::Current().Part<Store>(); }

void SetAside(const std::string& why) {
  std::string damaged = std::string(Prefs::kFileName) + ".damaged";
  // Moving the file away keeps the next Save from overwriting it; an earlier damaged copy is
  // replaced.
  bool kept = Storage::Rename(Prefs::kFileName, damaged);
  Log::Warning("Preferences file " + Storage::Resolve(Prefs::kFileName) + " is damaged (" + why + "); " +
               (kept ? "kept as " + damaged + ", " : std::string()) + "starting with no preferences");
}

nlohmann::json ReadFromDisk() {
  std::optional<std::string> text = Storage::ReadFile(Prefs::kFileName);
  if (!text) return nlohmann::json::object();
  // The false turns exceptions off, so a syntax error arrives as a discarded value.
  nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, false);
  if (parsed.is_discarded()) {
    SetAside("not valid JSON");
    return nlohmann::json::object();
  }
  if (!parsed.is_object()) {
    SetAside("not a JSON object");
    return nlohmann::json::object();
  }
  // One unsuitable entry rejects the whole file: {"a": 1, "b": true} is set aside, and "a" is lost
  // to the store as well.
  for (auto it = parsed.begin(); it != parsed.end(); ++it)
    if (!it->is_number() && !it->is_string()) {
      SetAside("\"" + it.key() + "\" is neither a number nor a text");
      return nlohmann::json::object();
    }
  return parsed;
}

nlohmann::json& Values() {
  Store& s = TheStore();
  std::string folder = Storage::PersistentDataPath();
  // Comparing the folder keeps values read from one folder from being saved into another.
  if (!s.loaded || s.loadedFrom != folder) {
    s.values = ReadFromDisk();
    s.loadedFrom = folder;
    s.loaded = true;
  }
  return s.values;
}

// The pointer is into the live store: use it before anything sets, deletes or reloads values.
const nlohmann::json* Find(const std::string& key) {
  nlohmann::json& values = Values();
  auto it = values.find(key);
  return it == values.end() ? nullptr : &*it;
}
}  // namespace

void Prefs::SetInt(const std::string& key, int value) { Values()[key] = value; }

int Prefs::GetInt(const std::string& key, int fallback) {
  const nlohmann::json* v = Find(key);
  // A number stored by SetFloat is not an integer here, even 2.0, and gives the fallback.
  if (!v || !v->is_number_integer()) return fallback;
  long long n = v->get<long long>();
  // A stored 3000000000 gives the fallback instead of a wrapped number.
  return n < INT32_MIN || n > INT32_MAX ? fallback : static_cast<int>(n);
}

void Prefs::SetFloat(const std::string& key, float value) {
  // Kept by the float's shortest text so the file reads 0.1, not 0.10000000149011612.
  char text[32];
  auto end = FloatToChars(text, text + sizeof text, value).ptr;
  double widened = value;
  DoubleFromChars(text, end, widened);
  Values()[key] = widened;
}

float Prefs::GetFloat(const std::string& key, float fallback) {
  const nlohmann::json* v = Find(key);
  return v && v->is_number() ? v->get<float>() : fallback;
}

void Prefs::SetString(const std::string& key, const std::string& value) { Values()[key] = value; }

std::string Prefs::GetString(const std::string& key, const std::string& fallback) {
  const nlohmann::json* v = Find(key);
  return v && v->is_string() ? v->get<std::string>() : fallback;
}

bool Prefs::HasKey(const std::string& key) { return Find(key) != nullptr; }

void Prefs::DeleteKey(const std::string& key) { Values().erase(key); }

// Empties the memory only; the file keeps its values until Save, and a Reload before that brings
// them back.
void Prefs::DeleteAll() { Values() = nlohmann::json::object(); }

bool Prefs::Save() {
  // Values loads the file first if needed, so saving before any other access does not write an
  // empty store over it. Keys come out sorted.
  bool saved = Storage::WriteFileAtomic(kFileName, Values().dump(2) + "\n");
  if (!saved) Log::Warning("Preferences could not be written to " + Storage::Resolve(kFileName));
  return saved;
}

// Only marks the values as stale; the next access does the reading.
void Prefs::Reload() { TheStore().loaded = false; }

}  // namespace vt
