// Draws particle systems as soft round sprites that face the camera.
#pragma once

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
  // right and up are the camera's axes in the world.
  void Draw(const std::vector<const ParticleSystem*>& systems, const Mat4& viewProj, Vec3 right, Vec3 up);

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
};

}  // namespace vt
