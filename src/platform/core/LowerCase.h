// ASCII case folding for the names that are matched without case (keys, actions, maps, schemes, paths).
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace vt {

// text with A-Z as a-z; every other byte (UTF-8 included) as it stands.
inline std::string LowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace vt
