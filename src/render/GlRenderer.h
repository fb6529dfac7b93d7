// The renderer behind Renderer: background, shadows, lit meshes, particles, then the interface.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math/Matrix4.h"
#include "platform/math/Vector.h"
#include "render/MeshCache.h"
#include "render/Renderer.h"
#include "render/SceneLights.h"
#include "render/Shader.h"

namespace vt {

class GameObject;
class ParticlePass;
class UiRenderer;
struct Material;

class GlRenderer final : public Renderer {
 public:
  explicit GlRenderer(Resources& resources);
  ~GlRenderer() override;
  bool Init(std::string* error);

  void Draw(const Scene& scene, int framebufferWidth, int framebufferHeight) override;
  std::vector<uint8_t> ReadPixels(int width, int height) override;

 private:
  struct MeshItem {
    const GpuMesh* mesh;
    const std::vector<const Material*>* materials;
    Mat4 model;
    bool castShadows;
  };
  struct Gradient {
    Vec3 top, bottom, glow;
  };

  void Collect(const GameObject& object);
  Gradient TargetGradient(Vec4 cameraBackground) const;
  void DrawBackground(const Gradient& g, int w, int h);
  bool DrawShadowMap(Mat4& lightViewProj);
  void DrawMeshes(const Mat4& viewProj, Vec3 cameraPos, const Mat4& shadowMatrix, bool shadowOn);

  Resources& resources_;
  MeshCache meshes_;
  Shader meshShader_, shadowShader_, backgroundShader_;
  std::unique_ptr<ParticlePass> particles_;
  std::unique_ptr<UiRenderer> ui_;
  GLuint emptyVao_ = 0;
  GLuint shadowFbo_ = 0, shadowTexture_ = 0;
  int shadowSize_ = 1024;
  SceneLights lights_;
  Gradient gradient_{};
  bool haveGradient_ = false;

  std::vector<MeshItem> items_;  // this frame's visible meshes
  std::vector<const class ParticleSystem*> particleSystems_;
};

}  // namespace vt
