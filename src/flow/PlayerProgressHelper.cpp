// The save file: Base64 of the record's JSON, written atomically, with unreadable files kept aside.
#include "flow/PlayerProgressHelper.h"

#include <chrono>
#include <ctime>

#include "flow/Encryptor.h"
#include "platform/core/Log.h"
#include "platform/services/Trace.h"
#include "platform/storage/Storage.h"

namespace vt {
namespace {

bool OnlySpace(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

// Moves an unreadable save file out of the way under a name of its own.
void KeepAside(const std::string& path) {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  std::string aside = path + ".damaged-" + stamp;
  for (int n = 2; Storage::Exists(aside); ++n) aside = path + ".damaged-" + stamp + "-" + std::to_string(n);
  if (Storage::Rename(path, aside))
    Log::Warning("The save file could not be read; it is kept as " + aside + " and a new record starts");
  else
    Log::Warning("The save file could not be read nor moved aside (" + path + "); a new record starts");
}

}  // namespace

std::string PlayerProgressHelper::SaveFilePath() { return Storage::PersistentDataPath() + "/" + kFileName; }

PlayerProgress PlayerProgressHelper::ReadPlayerProgress() {
  const std::string path = SaveFilePath();
  if (Storage::Exists(path)) {
    std::optional<std::string> content = Storage::ReadFile(path);
    if (content) {
      std::string text = Encryptor::DecryptBase64(*content);
      PlayerProgress record;
      if (!text.empty() && PlayerProgress::FromJson(text, record)) return record;
      if (!OnlySpace(*content)) KeepAside(path);  // an empty file holds no progress to keep
    } else {
      KeepAside(path);  // unreadable now, perhaps not for ever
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
  if (!Storage::WriteFileAtomic(SaveFilePath(), Encryptor::EncryptBase64(json)))
    Log::Warning("The progress could not be saved to " + SaveFilePath() + "; it stays in memory");
}

}  // namespace vt
