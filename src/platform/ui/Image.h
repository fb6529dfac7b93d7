// An interface image: a sprite tinted by a colour, drawn whole or filled in part (bars, radial timers).
#pragma once

#include <algorithm>
#include <nlohmann/detail/macro_scope.hpp>  // NLOHMANN_JSON_SERIALIZE_ENUM without the whole library
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/ui/Graphic.h"

namespace vt {

enum class ImageType { Simple, Filled };
NLOHMANN_JSON_SERIALIZE_ENUM(ImageType, {{ImageType::Simple, "Simple"}, {ImageType::Filled, "Filled"}})

enum class FillMethod { Horizontal, Vertical, Radial360 };
NLOHMANN_JSON_SERIALIZE_ENUM(FillMethod, {{FillMethod::Horizontal, "Horizontal"},
                                          {FillMethod::Vertical, "Vertical"},
                                          {FillMethod::Radial360, "Radial360"}})

class Image : public Graphic {
  VT_COMPONENT(Image)
 public:
  // fillOrigin values: Horizontal 0 = from the left, 1 = from the right; Vertical 0 = from the bottom,
  // 1 = from the top; Radial360 0 = bottom, 1 = right, 2 = top, 3 = left.
  static constexpr int kOriginLeft = 0, kOriginRight = 1, kOriginBottom = 0, kOriginTop = 1;

  ImageType type = ImageType::Simple;  // the field "imageType" ("type" names the component)
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;  // Radial360 only
  bool preserveAspect = false;

  // A sprite by name; empty: a plain rectangle of its colour.
  const std::string& Sprite() const { return sprite_; }
  void SetSprite(std::string sprite);

  // The share shown when Filled, 0..1 (clamped).
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);

  void ReadFields(FieldReader& fields) override;
  void DumpFields(nlohmann::json& out) const override;

 private:
  std::string sprite_;
  float fillAmount_ = 1;
};

}  // namespace vt
