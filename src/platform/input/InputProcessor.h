// Value processors of the action map ("invert", "scale(factor=2)", "invertVector2", "scaleVector2(x=,y=)").
#pragma once

#include <string_view>
#include <vector>

#include "platform/input/InputControl.h"
#include "platform/math/Vector.h"

namespace vt {

class InputProcessor {
 public:
  enum class Kind { Invert, Scale, InvertVector2, ScaleVector2 };

  // Parses a processor list for values of the given kind. Throws InputParameterError naming what was
  // expected when a processor is unknown, misspelt or made for the other kind of value.
  static std::vector<InputProcessor> ParseList(std::string_view text, InputValueKind kind);

  Kind ProcessorKind() const { return kind_; }
  float Apply(float value) const;
  Vec2 Apply(Vec2 value) const;

 private:
  explicit InputProcessor(Kind kind) : kind_(kind) {}

  Kind kind_;
  Vec2 factor_{1, 1};  // Scale uses x only
  bool invertX_ = true, invertY_ = true;
};

}  // namespace vt
