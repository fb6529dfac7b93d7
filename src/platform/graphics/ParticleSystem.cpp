// The particle effect's clock and the pure evaluation of its particles from a seed.
#include "platform/graphics/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Random.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/FieldReader.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/Transform.h"

namespace vt {

namespace {

// A well-mixed 32-bit hash (the finalizer of MurmurHash3) of a seed, a particle and a channel.
float Unit(uint32_t seed, uint32_t index, uint32_t channel) {
  uint32_t h = seed ^ (index * 0x9E3779B1u) ^ (channel * 0x85EBCA77u);
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  // A float holds 24 bits exactly, so the lowest 8 are dropped; the largest result is 16777215 /
  // 16777216, still below 1.
  return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);  // [0, 1)
}

// Even height plus even angle covers the sphere evenly. It uses up channel and channel + 1, so
// callers must leave a gap: Make uses 0 for depth, then 1 and 3.
Vec3 UnitDirection(uint32_t seed, uint32_t index, uint32_t channel) {
  float z = 2 * Unit(seed, index, channel) - 1;
  float phi = 6.28318531f * Unit(seed, index, channel + 1);
  float r = std::sqrt(std::max(0.0f, 1 - z * z));
  return {r * std::cos(phi), r * std::sin(phi), z};
}

Vec4 Mix(Vec4 a, Vec4 b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}

}  // namespace

void ParticleSystem::Play() {
  playing_ = true;
  emitting_ = true;
  elapsed_ = 0;
  stopAt_ = std::numeric_limits<double>::infinity();
  // Drawn once per play, so each particle keeps its path from one Evaluate to the next.
  playSeed_ = seed != 0 ? seed : Random::NextBits();
}

void ParticleSystem::Stop() {
  // A second Stop must not move stopAt_ later, or particles would appear that were never emitted.
  // playing_ stays set so those already out keep ageing.
  if (!playing_ || !emitting_) return;
  emitting_ = false;
  stopAt_ = elapsed_;
}

void ParticleSystem::Clear() {
  playing_ = false;
  emitting_ = false;
}

int ParticleSystem::RateBorn() const {
  if (rateOverTime <= 0) return 0;
  // The small term saves a birth when rounding puts the product just under a whole number, such as
  // 2.9999999 for the third particle.
  return static_cast<int>(std::floor(EmissionEnd() * rateOverTime + 1e-6));
}

bool ParticleSystem::IsAlive() const {
  if (!playing_) return false;
  if (emitting_ && rateOverTime > 0) return true;
  int born = RateBorn();
  // The last birth decides the end: 5 born at rate 10 means 0.5 s, so with lifetime 1 the effect
  // lives until 1.5 s. A burst alone counts from 0.
  double lastBirth = born > 0 ? born / static_cast<double>(rateOverTime) : 0;
  if (born == 0 && count <= 0) return false;
  return elapsed_ < lastBirth + lifetime;
}

ParticleSystem::Particle ParticleSystem::Make(uint32_t index, double birth) const {
  float age = static_cast<float>(elapsed_ - birth);
  // RateBorn's small term can admit a particle a hair before its birth, so age may be slightly
  // negative; the clamp keeps the size and colour mix in range.
  float life = lifetime > 0 ? std::clamp(age / lifetime, 0.0f, 1.0f) : 1.0f;
  // Volume grows with the cube of the radius, so the cube root fills the ball evenly instead of
  // crowding the centre: a draw of 0.125 gives half the radius.
  float depth = std::cbrt(Unit(playSeed_, index, 0));
  Vec3 start = UnitDirection(playSeed_, index, 1) * (radius * depth);
  Vec3 velocity = UnitDirection(playSeed_, index, 3) * speed;
  Vec3 offset = start + velocity * age + Vec3{0, -0.5f * gravity * age * age, 0};
  Particle p;
  p.position = GetTransform().Position() + offset;
  p.size = size * (1 + (endSizeFactor - 1) * life);
  p.color = Mix(startColor, endColor, life);
  return p;
}

void ParticleSystem::Evaluate(std::vector<Particle>& out) const {
  out.clear();
  if (!playing_ || lifetime <= 0) return;
  if (elapsed_ < lifetime)
    for (int i = 0; i < count; ++i) out.push_back(Make(static_cast<uint32_t>(i), 0));
  int born = RateBorn();
  if (born == 0) return;
  // Rate particle k (from 1) is born at k / rate; only those younger than their lifetime are alive.
  double rate = rateOverTime;
  // Jumps over the dead: at elapsed 5, lifetime 1 and rate 10 it starts at 41, since particle 40,
  // born at 4.0, has just expired.
  int first = std::max(1, static_cast<int>(std::floor((elapsed_ - lifetime) * rate)) + 1);
  for (int k = first; k <= born; ++k) {
    double birth = k / rate;
    // Rounding in first can still let an expired particle through.
    if (elapsed_ - birth >= lifetime) continue;
    // Numbered after the burst so the two share no random draws: with count 20, k = 1 gets index
    // 21.
    out.push_back(Make(static_cast<uint32_t>(std::max(count, 0) + k), birth));
  }
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::Update() {
  if (playing_) elapsed_ += Runtime::Current().Time().DeltaTime();
}

void ParticleSystem::ReadFields(FieldReader& fields) {
  fields.Read("count", count);
  fields.Read("rateOverTime", rateOverTime);
  fields.Read("lifetime", lifetime);
  fields.Read("speed", speed);
  fields.Read("size", size);
  fields.Read("endSizeFactor", endSizeFactor);
  fields.Read("radius", radius);
  fields.Read("gravity", gravity);
  fields.ReadColor("startColor", startColor);
  fields.ReadColor("endColor", endColor);
  fields.Read("playOnAwake", playOnAwake);
  fields.Read("additive", additive);
  // Read as signed so a negative seed can be noticed; as unsigned it would look like a large valid
  // one.
  int seedValue = static_cast<int>(seed);
  fields.Read("seed", seedValue);
  if (seedValue < 0) fields.Fail("seed", "a seed of 0 or more (0: a fresh one at each play)");
  seed = static_cast<uint32_t>(seedValue);
  if (count < 0) fields.Fail("count", "a particle count of 0 or more");
  if (rateOverTime < 0) fields.Fail("rateOverTime", "a rate of 0 or more particles per second");
  if (lifetime < 0) fields.Fail("lifetime", "a lifetime of 0 or more seconds");
  if (size < 0) fields.Fail("size", "a size of 0 or more");
  if (radius < 0) fields.Fail("radius", "a radius of 0 or more");
}

void ParticleSystem::DumpFields(nlohmann::json& out) const {
  // Stays true after the last particle has died, until Clear; "alive" tells when the effect is
  // over.
  out["playing"] = playing_;
  out["emitting"] = IsEmitting();
  out["elapsed"] = elapsed_;
  out["alive"] = IsAlive();
}

}  // namespace vt
