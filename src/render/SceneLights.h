// The studio lighting of the 3D scene: a warm key light from the upper left front, a cool fill from the
// right, a rim light from behind, and a sky/floor ambient taken from the background's colours.
#pragma once

#include "platform/math/Vector.h"

namespace vt {

struct SceneLights {
  Vec3 keyDir = Vec3{-0.45f, 0.62f, -0.8f}.Normalized();  // towards the light
  Vec3 keyColor{1.45f, 1.36f, 1.22f};
  Vec3 fillDir = Vec3{0.75f, 0.15f, -0.55f}.Normalized();
  Vec3 fillColor{0.26f, 0.29f, 0.36f};
  Vec3 rimDir = Vec3{0.25f, 0.65f, 0.9f}.Normalized();
  Vec3 rimColor{0.55f, 0.52f, 0.5f};
  Vec3 skyColor{0.75f, 0.78f, 0.85f};
  Vec3 groundColor{0.42f, 0.34f, 0.28f};
};

}  // namespace vt
