// The global generator and its hand-written, platform-independent distributions.
#include "platform/core/Random.h"

#include <algorithm>
#include <random>

#include "platform/runtime/EngineContext.h"

namespace vt {

namespace {

struct Generator {
  std::mt19937 engine;  // default seed 5489 until Seed is called
};

std::mt19937& Engine() { return EngineContext::Current().Part<Generator>().engine; }

// Uniform in [0, span) for 1 <= span <= 2^32, by rejection so that no value is favoured.
uint32_t UniformBelow(uint64_t span) {
  if (span >= (uint64_t{1} << 32)) return Random::NextBits();
  const uint64_t range = uint64_t{1} << 32;
  const uint64_t limit = range - range % span;  // largest multiple of span not above 2^32
  uint64_t draw;
  do {
    draw = Random::NextBits();
  } while (draw >= limit);
  return static_cast<uint32_t>(draw % span);
}

}  // namespace

void Random::Seed(uint32_t seed) { Engine().seed(seed); }

uint32_t Random::NextBits() { return static_cast<uint32_t>(Engine()()); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (minInclusive == maxExclusive) return minInclusive;
  const int64_t lo = minInclusive, hi = maxExclusive;
  const uint64_t span = static_cast<uint64_t>(lo < hi ? hi - lo : lo - hi);
  const int64_t offset = UniformBelow(span);
  return static_cast<int>(lo < hi ? lo + offset : lo - offset);
}

float Random::Value() {
  // 24 bits fill a float's mantissa; dividing by 2^24 - 1 reaches both 0 and 1 exactly.
  constexpr uint32_t kMax = (1u << 24) - 1;
  return static_cast<float>(NextBits() >> 8) / static_cast<float>(kMax);
}

float Random::Range(float min, float max) {
  const double t = Value();
  const double value = static_cast<double>(min) + (static_cast<double>(max) - min) * t;
  return std::clamp(static_cast<float>(value), std::min(min, max), std::max(min, max));
}

Vec3 Random::InsideUnitSphere() {
  // Rejection from the enclosing cube keeps the distribution uniform over the ball's volume.
  while (true) {
    Vec3 p{Value() * 2 - 1, Value() * 2 - 1, Value() * 2 - 1};
    if (p.SqrLength() <= 1.0f) return p;
  }
}

}  // namespace vt
