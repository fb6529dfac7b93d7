// Locale-independent floating-point text: std::to_chars / std::from_chars where the standard library
// has them for floating point, an equivalent on printf and strtod where it does not (the web build's).
#pragma once

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace vt {

// The shortest text that reads back as the same float (like std::to_chars without a format).
inline std::to_chars_result FloatToChars(char* first, char* last, float value) {
#if defined(__cpp_lib_to_chars)
  return std::to_chars(first, last, value);
#else
  char text[32];
  int length = 0;
  for (int precision = 1; precision <= 9; ++precision) {
    length = std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  if (length < 0 || length > last - first) return {last, std::errc::value_too_large};
  for (int i = 0; i < length; ++i) first[i] = text[i];
  return {first + length, std::errc()};
#endif
}

// Reads a double like std::from_chars in its general format: no leading space or plus sign.
inline std::from_chars_result DoubleFromChars(const char* first, const char* last, double& value) {
#if defined(__cpp_lib_to_chars)
  return std::from_chars(first, last, value);
#else
  std::string text(first, last);
  if (text.empty() || text.find_first_of(" \t\n\r\f\v+xX") == 0 ||
      text.find_first_of("xX") != std::string::npos)
    return {first, std::errc::invalid_argument};
  errno = 0;
  char* end = nullptr;
  double parsed = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
  value = parsed;
  return {stop, std::errc()};
#endif
}

}  // namespace vt
