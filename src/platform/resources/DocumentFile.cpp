// Reading and parsing documents: size and kind of file, nesting depth, syntax and number range checked.
#include "platform/resources/DocumentFile.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/DataError.h"
#include "platform/storage/Storage.h"

namespace vt {
namespace {
using nlohmann::json;

// "line L, column C" of the character at a 1-based byte count, as nlohmann reports it.
std::string LineAndColumn(std::string_view text, size_t byte) {
  size_t index = std::min(byte == 0 ? 0 : byte - 1, text.size());
  size_t line = 1, lineStart = 0;
  for (size_t i = 0; i < index; ++i)
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  return "line " + std::to_string(line) + ", column " + std::to_string(index - lineStart + 1);
}

// The 1-based byte count of the first bracket that opens a level deeper than the limit, or 0. Strings
// are skipped; broken JSON is left to the parser.
size_t TooDeepAt(std::string_view text) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > kMaxDocumentDepth) return i + 1;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return 0;
}

// nlohmann's DOM builder, with the fault and its position kept instead of thrown without a position
// (a number overflow carries none of its own).
class PlacedSax {
 public:
  explicit PlacedSax(json& root) : dom_(root, false) {}
  bool null() { return dom_.null(); }
  bool boolean(bool v) { return dom_.boolean(v); }
  bool number_integer(json::number_integer_t v) { return dom_.number_integer(v); }
  bool number_unsigned(json::number_unsigned_t v) { return dom_.number_unsigned(v); }
  bool number_float(json::number_float_t v, const json::string_t& s) { return dom_.number_float(v, s); }
  bool string(json::string_t& v) { return dom_.string(v); }
  bool binary(json::binary_t& v) { return dom_.binary(v); }
  bool start_object(std::size_t n) { return dom_.start_object(n); }
  bool key(json::string_t& k) { return dom_.key(k); }
  bool end_object() { return dom_.end_object(); }
  bool start_array(std::size_t n) { return dom_.start_array(n); }
  bool end_array() { return dom_.end_array(); }
  bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) {
    byte = position;
    if (e.id == 406) {
      expected = "a number within the range of a double (not " + token + ")";
    } else {
      // nlohmann's reason without its prefixes ("[json.exception.parse_error.101] parse error at ...: ").
      std::string what = e.what();
      size_t colon = what.find(": ");
      expected = "well-formed JSON (" + (colon == std::string::npos ? what : what.substr(colon + 2)) + ")";
    }
    return false;
  }

  size_t byte = 0;
  std::string expected;

 private:
  nlohmann::detail::json_sax_dom_parser<json> dom_;
};
}  // namespace

json ParseDocument(std::string_view text, const std::string& file) {
  if (size_t at = TooDeepAt(text))
    throw DataError(
        file, LineAndColumn(text, at),
        "nesting no deeper than " + std::to_string(kMaxDocumentDepth) + " levels of lists and objects");
  json doc;
  PlacedSax sax(doc);
  bool parsed = false;
  try {
    parsed = json::sax_parse(text, &sax);
  } catch (const json::exception& e) {  // not expected: the builder reports through parse_error
    throw DataError(file, "", std::string("well-formed JSON (") + e.what() + ")");
  }
  if (!parsed) {
    if (sax.expected.empty()) sax.expected = "well-formed JSON";
    throw DataError(file, LineAndColumn(text, sax.byte), sax.expected);
  }
  return doc;
}

std::string ReadDocumentText(const std::string& path) {
  std::string why;
  std::optional<std::string> text = Storage::ReadFileAt(path, &why);
  if (!text) throw DataError(path, "", "a readable JSON document (" + why + ")");
  return std::move(*text);
}

nlohmann::json LoadDocument(const std::string& path) { return ParseDocument(ReadDocumentText(path), path); }

}  // namespace vt
