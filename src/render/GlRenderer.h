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
  bool DrawIfChanged(const Scene& scene, int framebufferWidth, int framebufferHeight, bool force) override;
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

  // Gathers what the frame shows and returns its fingerprint.
  uint64_t Prepare(const Scene& scene, int w, int h);
  void Render(int w, int h);
  void Collect(const GameObject& object);
  bool EnsureMultisampleTarget(int w, int h);
  Gradient TargetGradient(Vec4 cameraBackground) const;
  void DrawBackground(const Gradient& g, int w, int h);
  bool DrawShadowMap(Mat4& lightViewProj);
  // Opaque slots (nearest first), or else the see-through ones gathered by the opaque pass (farthest first).
  void DrawMeshes(const Mat4& viewProj, Vec3 cameraPos, const Mat4& shadowMatrix, bool shadowOn, bool opaque);

  Resources& resources_;
  MeshCache meshes_;
  Shader meshShader_, shadowShader_, backgroundShader_;
  std::unique_ptr<ParticlePass> particles_;
  std::unique_ptr<UiRenderer> ui_;
  GLuint emptyVao_ = 0;
  GLuint shadowFbo_ = 0, shadowTexture_ = 0;
  int shadowSize_ = 512;
  SceneLights lights_;
  Gradient gradient_{};
  bool haveGradient_ = false;

  // Multisampling of our own, for a target without it (a window); none on software rasterisers, where
  // it would cost several times the frame.
  int samples_ = 0;
  bool software_ = false;
  GLuint msFbo_ = 0, msColor_ = 0, msDepth_ = 0;
  int msWidth_ = 0, msHeight_ = 0;

  uint64_t lastPicture_ = 0;
  bool drawnOnce_ = false;
  class Camera* camera_ = nullptr;
  Gradient goal_{};

  struct Deferred {
    const MeshItem* item;
    size_t slot;
    float depth;
  };
  std::vector<MeshItem> items_;  // this frame's visible meshes
  std::vector<std::pair<float, const MeshItem*>> opaqueOrder_;
  std::vector<Deferred> seeThrough_;
  std::vector<const class ParticleSystem*> particleSystems_;
};

}  // namespace vt
