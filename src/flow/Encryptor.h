// Plain Base64 wrapping of text (no key): the save file's outer layer.
#pragma once

#include <string>

namespace vt {

class Encryptor {
 public:
  // Standard Base64 (A-Z a-z 0-9 + /, "=" padding) of the text's bytes; empty for empty text.
  static std::string EncryptBase64(const std::string& text);
  // The decoded bytes as text; empty for anything that is not Base64 (white space is skipped).
  static std::string DecryptBase64(const std::string& text);
};

}  // namespace vt
