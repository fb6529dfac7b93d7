// Sprites drawn from a shape descriptor, data/sprites/<name>.json:
//   {"shape": "roundedRect", "size": [w, h], "radius": r, "outline": 0}   a panel or button; stretches
//                                                                         with fixed corners (nine-slice)
//   {"shape": "circle", "size": [w, h]}                                   a disc (an ellipse if w != h)
//   {"shape": "ring", "size": [w, h], "thickness": t}
//   {"shape": "star", "size": [w, h], "points": 5, "inner": 0.45, "radius": 0.06}   rounded star
//   {"shape": "polygon", "size": [w, h], "points": [[x, y], ...]}         in 0..1 of the size
// Sizes are pixels of the picture; shapes are white with soft edges (tinted by the image's colour); an
// optional "color" [r,g,b,a] paints them instead, and "border" [l, b, r, t] overrides the nine-slice.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/math/Vector.h"

namespace vt {

struct SpritePicture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // top row first
  Vec4 border{0, 0, 0, 0};
};

// Throws DataError naming file, the place and what was expected.
SpritePicture DrawSpriteShape(const nlohmann::json& descriptor, const std::string& file);
// The same checks without drawing the picture (for the start-up check of every sprite).
void CheckSpriteShape(const nlohmann::json& descriptor, const std::string& file);

}  // namespace vt
