// A material by name: the colours and surface values the renderer draws a mesh with.
//
// Document data/materials/<name>.json:
//   {"kind": "paper", "color": [0.9, 0.3, 0.3], "secondaryColor": [1, 1, 1, 1], "gloss": 0.4,
//    "metallic": 0, "emission": 0, "texture": "paper_grain"}
// "kind" (how the renderer shades it: "paper", "chocolate", "candy", "highlight", "ui", ...) and "color"
// are required; colours are [r,g,b] or [r,g,b,a] in 0..1; gloss and metallic are in 0..1, emission is
// 0 or more; "texture" names a texture and may be left out. Other members are refused.
// A tone of another material: {"base": "candy_cherry_red", "lightness": -20} copies that material and
// moves its colour's CIELAB lightness L* by the amount given (-100..100); the members it gives replace the
// base's ("kind" and "color" are then optional).
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/math/Vector.h"

namespace vt {

class Resources;

struct Material {
  std::string name;
  Vec4 color{1, 1, 1, 1};
  Vec4 secondaryColor{1, 1, 1, 1};
  float gloss = 0;
  float metallic = 0;
  float emission = 0;
  std::string kind;
  std::string texture;  // empty: none

  // Reads the document of material name; throws DataError naming file and the place of the fault.
  static Material Read(const nlohmann::json& document, const std::string& name, const std::string& file,
                       Resources& resources);
};

}  // namespace vt
