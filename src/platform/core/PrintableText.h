// Messages made safe for one terminal line: control characters that came from outside input are escaped.
#pragma once

#include <string>
#include <string_view>

namespace vt {

// Every byte below 0x20 and DEL written as an escape ("\n", "\r", "\t", else "\x1b"), so that a name
// taken from a document or a replay can neither colour the terminal nor forge a second line.
inline std::string PrintableText(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c != 0x7f) {
      out += ch;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
    }
  }
  return out;
}

}  // namespace vt
