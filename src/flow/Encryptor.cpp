// Base64 encoding and strict decoding.
#include "flow/Encryptor.h"

namespace vt {
namespace {
// Converts byte strings to Base64 and back, three bytes to four digits through a 24-bit value.
// ValueOf is the inverse of this alphabet, so the two must keep the same order. Decoding drops
// white space first and returns an empty string on malformed input, the same result as for empty
// input.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int ValueOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
}  // namespace

std::string Encryptor::EncryptBase64(const std::string& text) {
  std::string out;
  out.reserve((text.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= text.size(); i += 3) {
    // The uint8_t casts keep bytes above 127 from being sign-extended into the other bytes' bits.
    uint32_t v = (uint8_t(text[i]) << 16) | (uint8_t(text[i + 1]) << 8) | uint8_t(text[i + 2]);
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  size_t rest = text.size() - i;
  if (rest > 0) {
    // One leftover byte gives two digits and "==": "M" (77) splits into 19 and 16, hence "TQ==".
    uint32_t v = uint8_t(text[i]) << 16;
    if (rest == 2) v |= uint8_t(text[i + 1]) << 8;
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string Encryptor::DecryptBase64(const std::string& text) {
  std::string digits;
  digits.reserve(text.size());
  for (char c : text)
    if (!IsSpace(c)) digits += c;
  if (digits.empty() || digits.size() % 4 != 0) return {};
  size_t padding = 0;
  if (digits.back() == '=') padding = digits[digits.size() - 2] == '=' ? 2 : 1;
  std::string out;
  out.reserve(digits.size() / 4 * 3);
  for (size_t i = 0; i < digits.size(); i += 4) {
    bool last = i + 4 == digits.size();
    uint32_t v = 0;
    for (size_t k = 0; k < 4; ++k) {
      char c = digits[i + k];
      int d;
      // "=" counts as zero bits only in the padded tail of the last group; anywhere else ValueOf
      // rejects it.
      if (c == '=' && last && k >= 4 - padding)
        d = 0;
      else if ((d = ValueOf(c)) < 0)
        return {};
      v = (v << 6) | uint32_t(d);
    }
    out += char(v >> 16);
    // Padding of 2 leaves one byte in the last group, padding of 1 leaves two.
    if (!last || padding < 2) out += char((v >> 8) & 0xff);
    if (!last || padding < 1) out += char(v & 0xff);
  }
  return out;
}

}  // namespace vt
