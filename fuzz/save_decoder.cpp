// Fuzzes reading the save file: Base64 decoding, then the record's JSON read leniently key by key.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzEngine.h"
#include "flow/Encryptor.h"
#include "flow/PlayerProgress.h"

namespace {

// libFuzzer reports an abort with the input that caused it.
void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vt::StartFuzzEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vt;
  const std::string content(reinterpret_cast<const char*>(data), size);

  // The file as the game reads it.
  std::string text = Encryptor::DecryptBase64(content);
  PlayerProgress record;
  if (!text.empty() && PlayerProgress::FromJson(text, record)) {
    Check(record.Level >= 0);
    // What the game writes back must read back as the same record.
    PlayerProgress again;
    Check(PlayerProgress::FromJson(record.ToJson(), again) && again == record);
    record.FillData();
  }

  // The bytes as a record's JSON directly, and Base64 both ways on arbitrary bytes.
  PlayerProgress direct;
  PlayerProgress::FromJson(content, direct);
  Check(Encryptor::DecryptBase64(Encryptor::EncryptBase64(content)) == content);
  return 0;
}
