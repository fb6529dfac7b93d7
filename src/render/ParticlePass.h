// Draws particle systems as soft round sprites that face the camera.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/ParticleSystem.h"
#include "platform/math/Matrix4.h"
#include "platform/math/Vector.h"
#include "render/Shader.h"

namespace vt {

class ParticlePass {
 public:
  ParticlePass() = default;
  ~ParticlePass();
  ParticlePass(const ParticlePass&) = delete;
  ParticlePass& operator=(const ParticlePass&) = delete;

  bool Init(std::string* error);

  // Where a system's particles are this frame (a world box that holds them) and a hash of their look.
  struct Spread {
    const ParticleSystem* system;
    Vec3 lo, hi;
    uint64_t look;
  };
  // Takes this frame's particles of the systems; one spread for each system with a particle showing.
  const std::vector<Spread>& Gather(const std::vector<const ParticleSystem*>& systems);
  // Draws the particles gathered; right and up are the camera's axes in the world.
  void Draw(const Mat4& viewProj, Vec3 right, Vec3 up);

 private:
  struct Vertex {
    Vec3 centre;
    Vec2 corner;
    float size;
    Vec4 color;
  };
  Shader shader_;
  GLuint vao_ = 0, vbo_ = 0;
  size_t capacity_ = 0;
  std::vector<ParticleSystem::Particle> scratch_;
  std::vector<Vertex> vertices_;
  std::vector<Spread> spreads_;
  size_t overCount_ = 0;  // the first vertices, of systems laid over (not added to) what is behind
  bool uploaded_ = false;
  bool failed_ = false;  // the program did not build: particles are left out
};

}  // namespace vt
