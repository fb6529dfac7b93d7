// A particle effect: a burst of particles at Play, optionally more at a steady rate while emitting.
//
// The particles are not stored: each one is a pure function of the component's fields, its play time
// and its seed (Evaluate), so the renderer draws the same picture for the same state in any frame order.
// Particles fly in random directions from the object's position (followed if it moves, neither rotated
// nor scaled by it), fall under gravity, change colour and size over their life, and vanish at its end.
#pragma once

#include <cstdint>
#include <limits>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

namespace vt {

// Final: the renderer finds it among an object's components by its exact type.
class ParticleSystem final : public Component {
  VT_COMPONENT(ParticleSystem)
 public:
  struct Particle {
    Vec3 position;  // world
    float size;     // world units across
    Vec4 color;
  };

  // ---- Authored fields.
  int count = 20;          // particles in the burst at the start of play
  float rateOverTime = 0;  // further particles per second while emitting
  float lifetime = 1;      // seconds each particle lives
  float speed = 3;         // units per second at birth
  float size = 0.1f;
  float endSizeFactor = 1;  // size at the end of life, as a share of size
  float radius = 0;         // particles start inside a ball of this radius
  float gravity = 0;        // downward acceleration, units per second squared (world -y)
  Vec4 startColor{1, 1, 1, 1};
  Vec4 endColor{1, 1, 1, 0};
  bool playOnAwake = true;  // play whenever enabled
  bool additive = true;     // sparkles add light; false: coloured flakes laid over what is behind
  uint32_t seed = 0;        // 0: a fresh seed from the global random generator at each Play

  // ---- Playing.
  void Play();   // restarts: elapsed 0, emitting, the burst goes out
  void Stop();   // stops emitting; particles already out live their life
  void Clear();  // removes everything at once
  bool IsPlaying() const { return playing_; }
  bool IsEmitting() const { return playing_ && emitting_; }
  // Emitting with a rate, or some particle still alive.
  bool IsAlive() const;
  double Elapsed() const { return elapsed_; }
  uint32_t PlaySeed() const { return playSeed_; }

  // The living particles now; out is cleared first.
  void Evaluate(std::vector<Particle>& out) const;
  std::vector<Particle> Particles() const {
    std::vector<Particle> out;
    Evaluate(out);
    return out;
  }

  void OnEnable() override;
  void Update() override;

  void ReadFields(FieldReader& fields) override;
  void DumpFields(nlohmann::json& out) const override;

 private:
  double EmissionEnd() const { return elapsed_ < stopAt_ ? elapsed_ : stopAt_; }
  int RateBorn() const;  // particles emitted by the rate so far
  Particle Make(uint32_t index, double birth) const;

  bool playing_ = false;
  bool emitting_ = false;
  double elapsed_ = 0;
  double stopAt_ = std::numeric_limits<double>::infinity();
  uint32_t playSeed_ = 0;
};

}  // namespace vt
