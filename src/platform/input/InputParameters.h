// Parser for the action map's interaction and processor texts: "Tap(duration=0.1,pressPoint=0.1),Invert".
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

struct InputParameter {
  std::string name;
  std::string value;  // as written, trimmed
};

struct InputNameAndParameters {
  std::string name;
  std::vector<InputParameter> parameters;

  const InputParameter* Find(std::string_view parameterName) const;
};

// Raised by the parsers below; what() says what was expected ("a parameter as name=value").
class InputParameterError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Parses a list of items separated by ',' or ';'; each item is a name, optionally followed by parameters in
// parentheses. Empty or blank text gives an empty list. Throws InputParameterError.
std::vector<InputNameAndParameters> ParseInputNameAndParameters(std::string_view text);

// A finite decimal number ("0.1", "-2", "1e-3"); empty when the text is anything else.
std::optional<double> ParseInputNumber(std::string_view text);
// "true" or "false" (any case).
std::optional<bool> ParseInputBool(std::string_view text);

}  // namespace vt
