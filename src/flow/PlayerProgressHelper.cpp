// The save file: Base64 of the record's JSON, written atomically, with unreadable files kept aside.
#include "flow/PlayerProgressHelper.h"

#include <chrono>
#include <ctime>

#include "flow/Encryptor.h"
#include "platform/core/Log.h"
#include "platform/runtime/EngineContext.h"
#include "platform/services/Trace.h"
#include "platform/storage/Storage.h"

namespace vt {
namespace {

bool OnlySpace(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

// The save failure said last; empty while saves work. A failure is said once, not at every save, and
// again only after a save has worked or when the reason changes.
struct SaveFailure {
  std::string last;
};
std::string& LastFailure() { return EngineContext::Current().Part<SaveFailure>().last; }

// Save trouble is said on standard error and in the log (the session prints errors), never to the player.
void Say(const std::string& line) { Log::Error(line); }

// Moves an unreadable save file out of the way under a name of its own.
void KeepAside(const std::string& path, const std::string& why) {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  std::string aside = path + ".damaged-" + stamp;
  for (int n = 2; Storage::Exists(aside); ++n) aside = path + ".damaged-" + stamp + "-" + std::to_string(n);
  if (Storage::Rename(path, aside))
    Say("The save file " + path + " could not be read (" + why + "); it is kept as " + aside +
        " and a new record starts");
  else
    Say("The save file " + path + " could not be read (" + why + ") nor moved aside; a new record starts");
}

}  // namespace

std::string PlayerProgressHelper::SaveFilePath() { return Storage::PersistentDataPath() + "/" + kFileName; }

PlayerProgress PlayerProgressHelper::ReadPlayerProgress() {
  const std::string path = SaveFilePath();
  // Left by a save the program was killed in: never the record itself, which is renamed into place whole.
  if (int removed = Storage::RemoveStaleTemporaries(path))
    Log::Info("Removed " + std::to_string(removed) + " temporary file(s) left beside " + path +
              " by an interrupted save");
  if (Storage::Exists(path)) {
    std::string why;
    std::optional<std::string> content = Storage::ReadFile(path, &why);
    if (content) {
      std::string text = Encryptor::DecryptBase64(*content);
      PlayerProgress record;
      if (!text.empty() && PlayerProgress::FromJson(text, record)) return record;
      // An empty file holds no progress to keep.
      if (!OnlySpace(*content)) KeepAside(path, text.empty() ? "not Base64 text" : "not a progress record");
    } else {
      KeepAside(path, why);  // unreadable now, perhaps not for ever
    }
  }
  PlayerProgress fresh;
  SavePlayerProgress(&fresh);
  return fresh;
}

void PlayerProgressHelper::SavePlayerProgress(const PlayerProgress* record) {
  if (!record) return;
  const std::string json = record->ToJson();
  Trace::Emit("save", {{"json", json}});
  std::string why;
  if (Storage::WriteFileAtomic(SaveFilePath(), Encryptor::EncryptBase64(json), &why)) {
    LastFailure().clear();
    return;
  }
  std::string line = "The progress could not be saved to " + SaveFilePath() + ": " + why +
                     "; play goes on and each later save tries again";
  if (line != LastFailure()) Say(line);
  LastFailure() = std::move(line);
}

}  // namespace vt
