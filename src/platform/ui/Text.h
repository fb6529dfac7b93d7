// An interface text label: one string in a font size and colour, placed in its rectangle by an alignment.
#pragma once

#include <algorithm>
#include <nlohmann/detail/macro_scope.hpp>  // NLOHMANN_JSON_SERIALIZE_ENUM without the whole library
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/ui/Graphic.h"

namespace vt {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};
NLOHMANN_JSON_SERIALIZE_ENUM(TextAnchor, {{TextAnchor::UpperLeft, "UpperLeft"},
                                          {TextAnchor::UpperCenter, "UpperCenter"},
                                          {TextAnchor::UpperRight, "UpperRight"},
                                          {TextAnchor::MiddleLeft, "MiddleLeft"},
                                          {TextAnchor::MiddleCenter, "MiddleCenter"},
                                          {TextAnchor::MiddleRight, "MiddleRight"},
                                          {TextAnchor::LowerLeft, "LowerLeft"},
                                          {TextAnchor::LowerCenter, "LowerCenter"},
                                          {TextAnchor::LowerRight, "LowerRight"}})

// Horizontal and vertical placement of an alignment: 0 = left / bottom, 0.5 = centre, 1 = right / top.
Vec2 AlignmentPoint(TextAnchor alignment);

class Text : public Graphic {
  VT_COMPONENT(Text)
 public:
  const std::string& GetText() const { return text_; }
  void SetText(std::string text);

  int fontSize = 14;  // interface units
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool bold = false;

  void ReadFields(FieldReader& fields) override;
  void DumpFields(nlohmann::json& out) const override;

 private:
  std::string text_;
};

}  // namespace vt
