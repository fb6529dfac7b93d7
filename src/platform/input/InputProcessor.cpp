// Value processors of the action map ("invert", "scale(factor=2)", "invertVector2", "scaleVector2(x=,y=)").
#include "platform/input/InputProcessor.h"

#include <string>

#include "platform/core/LowerCase.h"
#include "platform/input/InputParameters.h"

namespace vt {

namespace {

// Builds value processors from a list text and applies them to input values. ParseList takes the
// split items, accepts a name only when it suits the requested value kind, and uses the helpers
// here to turn parameter texts into numbers and flags or to throw. The result keeps the order of
// the text, and one bad item abandons the whole list. Each processor carries its kind and
// settings, on which the two Apply overloads switch.
float Number(const InputParameter& p, const std::string& processor) {
  std::optional<double> n = ParseInputNumber(p.value);
  if (!n) throw InputParameterError("a number for " + processor + " " + p.name);
  return static_cast<float>(*n);
}

bool Flag(const InputParameter& p, const std::string& processor) {
  std::optional<bool> b = ParseInputBool(p.value);
  if (!b) throw InputParameterError("true or false for " + processor + " " + p.name);
  return *b;
}

[[noreturn]] void UnknownParameter(const InputParameter& p, const std::string& processor) {
  throw InputParameterError("no parameter \"" + p.name + "\" on " + processor);
}

}  // namespace

std::vector<InputProcessor> InputProcessor::ParseList(std::string_view text, InputValueKind kind) {
  std::vector<InputProcessor> out;
  const bool vector = kind == InputValueKind::Vector2;
  for (const InputNameAndParameters& item : ParseInputNameAndParameters(text)) {
    const std::string n = LowerCase(item.name);  // names are matched without case, as in the authoring tools
    if (n == "invert" && !vector) {
      if (!item.parameters.empty()) UnknownParameter(item.parameters[0], n);
      out.push_back(InputProcessor(Kind::Invert));
    } else if (n == "scale" && !vector) {
      // The factor starts at 1, so "scale" without parameters leaves values unchanged.
      InputProcessor p(Kind::Scale);
      for (const InputParameter& param : item.parameters) {
        // Parameter names are compared exactly although processor names are folded:
        // "Scale(factor=2)" is accepted, "scale(Factor=2)" throws.
        if (param.name != "factor") UnknownParameter(param, n);
        p.factor_.x = Number(param, n);
      }
      out.push_back(p);
    } else if (n == "invertvector2" && vector) {
      // Both flags start true, so the bare name flips both axes and "invertVector2(invertX=false)"
      // flips only y.
      InputProcessor p(Kind::InvertVector2);
      for (const InputParameter& param : item.parameters) {
        if (param.name == "invertX")
          p.invertX_ = Flag(param, n);
        else if (param.name == "invertY")
          p.invertY_ = Flag(param, n);
        else
          UnknownParameter(param, n);
      }
      out.push_back(p);
    } else if (n == "scalevector2" && vector) {
      InputProcessor p(Kind::ScaleVector2);
      for (const InputParameter& param : item.parameters) {
        if (param.name == "x")
          p.factor_.x = Number(param, n);
        else if (param.name == "y")
          p.factor_.y = Number(param, n);
        else
          UnknownParameter(param, n);
      }
      out.push_back(p);
    } else {
      // Reached by unknown names and also by known ones of the other kind, such as "scale" in a
      // 2-vector list.
      throw InputParameterError(vector ? "a 2-vector processor (invertVector2, scaleVector2), not \"" +
                                             item.name + "\""
                                       : "a button processor (invert, scale), not \"" + item.name + "\"");
    }
  }
  return out;
}

float InputProcessor::Apply(float value) const {
  switch (kind_) {
    case Kind::Invert:
      return -value;
    case Kind::Scale:
      return value * factor_.x;
    // The 2-vector kinds leave a float as it is; the other overload does the same for the float
    // kinds.
    default:
      return value;
  }
}

Vec2 InputProcessor::Apply(Vec2 value) const {
  switch (kind_) {
    case Kind::InvertVector2:
      return {invertX_ ? -value.x : value.x, invertY_ ? -value.y : value.y};
    case Kind::ScaleVector2:
      return {value.x * factor_.x, value.y * factor_.y};
    default:
      return value;
  }
}

}  // namespace vt
