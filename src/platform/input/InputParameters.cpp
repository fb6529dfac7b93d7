// Parser for the action map's interaction and processor texts: "Tap(duration=0.1,pressPoint=0.1),Invert".
#include "platform/input/InputParameters.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "platform/core/CharConv.h"
#include "platform/core/LowerCase.h"

namespace vt {

namespace {

// Splits an interaction or processor text into named items and their parameters.
// ParseInputNameAndParameters cuts the text at separators outside parentheses and hands each piece
// to ParseItem, which checks the name and the name=value pairs. Values stay text until a caller
// passes them to ParseInputNumber or ParseInputBool, which return empty instead of throwing, so
// the caller can word its own error. Characters are cast to unsigned char because the cctype
// functions are undefined for negative values.
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

bool IsIdentifier(std::string_view s) {
  if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

InputNameAndParameters ParseItem(std::string_view item) {
  item = Trim(item);
  InputNameAndParameters out;
  size_t open = item.find('(');
  // Without a '(' open is npos, and the substring is then the whole item.
  std::string_view name = Trim(item.substr(0, open));
  if (!IsIdentifier(name))
    throw InputParameterError("a name of letters, digits and '_' (found \"" + std::string(item) + "\")");
  out.name = std::string(name);
  if (open == std::string_view::npos) return out;
  // The first ')' must also be the last character, so "Tap(a=1)x" and nested parentheses are
  // refused. back() is valid because the name check has already ruled out an empty item.
  if (item.back() != ')' || item.find('(', open + 1) != std::string_view::npos ||
      item.find(')') != item.size() - 1)
    throw InputParameterError("parameters closed by one ')' after \"" + out.name + "(\"");
  // The 2 accounts for both parentheses: in "Tap(a=1)" the size is 8 and open is 3, which leaves
  // the 3 characters "a=1".
  std::string_view body = item.substr(open + 1, item.size() - open - 2);
  if (Trim(body).empty()) return out;
  size_t start = 0;
  // The bound includes body.size() so that a trailing comma, as in "a=1,", yields one more empty
  // pair, which fails for lack of '='.
  while (start <= body.size()) {
    size_t comma = body.find(',', start);
    std::string_view pair = body.substr(start, comma == std::string_view::npos ? body.npos : comma - start);
    size_t eq = pair.find('=');
    if (eq == std::string_view::npos)
      throw InputParameterError("a parameter as name=value in \"" + std::string(item) + "\"");
    std::string_view key = Trim(pair.substr(0, eq));
    std::string_view value = Trim(pair.substr(eq + 1));
    if (!IsIdentifier(key) || value.empty())
      throw InputParameterError("a parameter as name=value in \"" + std::string(item) + "\"");
    if (out.Find(key)) throw InputParameterError("each parameter once in \"" + std::string(item) + "\"");
    out.parameters.push_back({std::string(key), std::string(value)});
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return out;
}

}  // namespace

const InputParameter* InputNameAndParameters::Find(std::string_view parameterName) const {
  for (const InputParameter& p : parameters)
    if (p.name == parameterName) return &p;
  return nullptr;
}

std::vector<InputNameAndParameters> ParseInputNameAndParameters(std::string_view text) {
  std::vector<InputNameAndParameters> items;
  if (Trim(text).empty()) return items;
  int depth = 0;
  size_t start = 0;
  // One step past the end acts as a comma and closes the last item. In "Tap(a=1,b=2),Invert" the
  // comma at index 7 is skipped at depth 1 and the one at index 12 cuts. An empty piece between
  // separators is rejected by ParseItem.
  for (size_t i = 0; i <= text.size(); ++i) {
    char c = i < text.size() ? text[i] : ',';
    if (c == '(') ++depth;
    if (c == ')' && --depth < 0)
      throw InputParameterError("balanced parentheses in \"" + std::string(text) + "\"");
    if (depth == 0 && (c == ',' || c == ';')) {
      items.push_back(ParseItem(text.substr(start, i - start)));
      start = i + 1;
    }
  }
  if (depth != 0) throw InputParameterError("balanced parentheses in \"" + std::string(text) + "\"");
  return items;
}

std::optional<double> ParseInputNumber(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  auto [end, ec] = DoubleFromChars(text.data(), text.data() + text.size(), value);
  // The conversion must use up the whole text, so "0.1s" is refused and not read as 0.1.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::optional<bool> ParseInputBool(std::string_view text) {
  const std::string t = LowerCase(Trim(text));
  if (t == "true") return true;
  if (t == "false") return false;
  return std::nullopt;
}

}  // namespace vt
