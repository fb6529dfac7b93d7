// Reading and parsing documents: size and kind of file, nesting depth, syntax and number range checked.
#include "platform/resources/DocumentFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/CharConv.h"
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

// A parser for the documents as they are written: plain JSON, built straight into the same tree as
// nlohmann's (the same number kinds, the last of repeated keys kept). It gives up (false) on anything
// else, broken or merely unusual (a byte-order mark, a number beyond a 64-bit integer, nesting beyond
// the limit), and the text then goes through nlohmann's parser, which says what is wrong and where.
// nlohmann reads a character at a time through a generic lexer; this costs several times less.
class PlainParser {
 public:
  explicit PlainParser(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

  bool Parse(json& out) {
    SkipSpace();
    if (!Value(out, 0)) return false;
    SkipSpace();
    return at_ == end_;
  }

 private:
  void SkipSpace() {
    while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
  }

  bool Literal(std::string_view word) {
    if (static_cast<size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word)
      return false;
    at_ += word.size();
    return true;
  }

  bool Value(json& out, int depth) {
    if (at_ == end_) return false;
    switch (*at_) {
      case '{':
        return Object(out, depth + 1);
      case '[':
        return Array(out, depth + 1);
      case '"':
        out = json::string_t();
        return String(out.get_ref<json::string_t&>());
      case 't':
        out = true;
        return Literal("true");
      case 'f':
        out = false;
        return Literal("false");
      case 'n':
        out = nullptr;
        return Literal("null");
      default:
        return Number(out);
    }
  }

  bool Object(json& out, int depth) {
    if (depth > kMaxDocumentDepth) return false;
    ++at_;
    out = json::object();
    json::object_t& members = out.get_ref<json::object_t&>();
    SkipSpace();
    if (at_ != end_ && *at_ == '}') {
      ++at_;
      return true;
    }
    std::string key;
    while (true) {
      if (at_ == end_ || *at_ != '"') return false;
      key.clear();
      if (!String(key)) return false;
      SkipSpace();
      if (at_ == end_ || *at_ != ':') return false;
      ++at_;
      SkipSpace();
      if (!Value(members[key], depth)) return false;
      SkipSpace();
      if (at_ == end_) return false;
      if (*at_ == '}') {
        ++at_;
        return true;
      }
      if (*at_ != ',') return false;
      ++at_;
      SkipSpace();
    }
  }

  bool Array(json& out, int depth) {
    if (depth > kMaxDocumentDepth) return false;
    ++at_;
    out = json::array();
    json::array_t& items = out.get_ref<json::array_t&>();
    SkipSpace();
    if (at_ != end_ && *at_ == ']') {
      ++at_;
      return true;
    }
    while (true) {
      if (!Value(items.emplace_back(), depth)) return false;
      SkipSpace();
      if (at_ == end_) return false;
      if (*at_ == ']') {
        ++at_;
        return true;
      }
      if (*at_ != ',') return false;
      ++at_;
      SkipSpace();
    }
  }

  // At the opening quote. Plain characters are copied in runs; escapes are decoded as nlohmann does;
  // bytes beyond ASCII must form well-formed UTF-8 (nlohmann's check).
  bool String(std::string& out) {
    ++at_;
    while (true) {
      const char* run = at_;
      while (at_ != end_ && static_cast<unsigned char>(*at_) >= 0x20 &&
             static_cast<unsigned char>(*at_) < 0x80 && *at_ != '"' && *at_ != '\\')
        ++at_;
      out.append(run, at_);
      if (at_ == end_) return false;
      unsigned char c = static_cast<unsigned char>(*at_);
      if (c == '"') {
        ++at_;
        return true;
      }
      if (c == '\\') {
        if (!Escape(out)) return false;
      } else if (c >= 0x80) {
        if (!Utf8(out)) return false;
      } else {
        return false;  // a control character
      }
    }
  }

  bool Escape(std::string& out) {
    if (end_ - at_ < 2) return false;
    char e = at_[1];
    at_ += 2;
    switch (e) {
      case '"':
      case '\\':
      case '/':
        out += e;
        return true;
      case 'b':
        out += '\b';
        return true;
      case 'f':
        out += '\f';
        return true;
      case 'n':
        out += '\n';
        return true;
      case 'r':
        out += '\r';
        return true;
      case 't':
        out += '\t';
        return true;
      case 'u':
        break;
      default:
        return false;
    }
    int code = Hex4();
    if (code < 0) return false;
    if (code >= 0xDC00 && code <= 0xDFFF) return false;  // a low surrogate alone
    if (code >= 0xD800 && code <= 0xDBFF) {
      if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u') return false;
      at_ += 2;
      int low = Hex4();
      if (low < 0xDC00 || low > 0xDFFF) return false;
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return true;
  }

  // Four hexadecimal digits, or -1.
  int Hex4() {
    if (end_ - at_ < 4) return -1;
    int code = 0;
    for (int i = 0; i < 4; ++i) {
      char h = *at_++;
      int digit = h >= '0' && h <= '9'   ? h - '0'
                  : h >= 'a' && h <= 'f' ? h - 'a' + 10
                  : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                         : -1;
      if (digit < 0) return -1;
      code = code * 16 + digit;
    }
    return code;
  }

  // One UTF-8 sequence of 2 to 4 bytes, with the ranges of RFC 3629 (no overlong forms, no surrogates).
  bool Utf8(std::string& out) {
    auto byte = [](const char* p) { return static_cast<unsigned char>(*p); };
    unsigned char lead = byte(at_);
    int more = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
      more = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      more = 2;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      more = 3;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (end_ - at_ <= more) return false;
    for (int i = 1; i <= more; ++i) {
      unsigned char b = byte(at_ + i);
      if (i == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xBF)) return false;
    }
    out.append(at_, at_ + 1 + more);
    at_ += 1 + more;
    return true;
  }

  // JSON's number grammar; whole numbers become nlohmann's unsigned or signed integers, others doubles
  // (correctly rounded, as strtod gives them). Beyond 64 bits or beyond a double: left to nlohmann.
  bool Number(json& out) {
    const char* start = at_;
    auto digits = [&] {
      const char* from = at_;
      while (at_ != end_ && *at_ >= '0' && *at_ <= '9') ++at_;
      return at_ != from;
    };
    bool negative = at_ != end_ && *at_ == '-';
    if (negative) ++at_;
    if (at_ == end_) return false;
    if (*at_ == '0') {
      ++at_;
    } else if (!digits()) {
      return false;
    }
    bool whole = true;
    if (at_ != end_ && *at_ == '.') {
      ++at_;
      whole = false;
      if (!digits()) return false;
    }
    if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
      ++at_;
      whole = false;
      if (at_ != end_ && (*at_ == '+' || *at_ == '-')) ++at_;
      if (!digits()) return false;
    }
    if (whole) {
      if (negative) {
        json::number_integer_t v = 0;
        auto [end, ec] = std::from_chars(start, at_, v);
        if (ec != std::errc() || end != at_) return false;
        out = v;
      } else {
        json::number_unsigned_t v = 0;
        auto [end, ec] = std::from_chars(start, at_, v);
        if (ec != std::errc() || end != at_) return false;
        out = v;
      }
      return true;
    }
    double v = 0;
    auto [end, ec] = DoubleFromChars(start, at_, v);
    if (ec != std::errc() || end != at_ || !std::isfinite(v)) return false;
    out = v;
    return true;
  }

  const char* at_;
  const char* end_;
};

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
  if (json doc; PlainParser(text).Parse(doc)) return doc;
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
