// Critically damped smoothing towards a moving target (Game Programming Gems 4, 1.10).
#pragma once

#include <limits>

#include "platform/math/Vector.h"

namespace vt {

constexpr float kUnlimitedSpeed = std::numeric_limits<float>::infinity();

// Moves current towards target, reaching it in about smoothTime seconds, never faster than maxSpeed
// (infinity: unlimited), and never past the target. velocity carries state between calls. A deltaTime
// of zero or less leaves both current and velocity as they are.
float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                 float maxSpeed = kUnlimitedSpeed, float deltaTime = 1.0f / 60.0f);
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed = kUnlimitedSpeed,
                float deltaTime = 1.0f / 60.0f);

}  // namespace vt
