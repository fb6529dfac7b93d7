// The frame: background gradient, the key light's shadow map, opaque then see-through meshes, particles,
// and the interface on top. Also Renderer::Create.
#include "render/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/camera/Camera.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/resources/Material.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "render/Fingerprint.h"
#include "render/ParticlePass.h"
#include "render/Shaders.h"
#include "render/UiRenderer.h"

namespace vt {
namespace {

enum MaterialKind { kOther = 0, kPaper = 1, kChocolate = 2, kCandy = 3, kHighlight = 4 };

int KindOf(const Material& m) {
  if (m.kind == "paper") return kPaper;
  if (m.kind == "chocolate") return kChocolate;
  if (m.kind == "candy") return kCandy;
  if (m.kind == "highlight") return kHighlight;
  return kOther;
}

bool SeeThrough(const Material& m) { return m.color.w < 0.999f || KindOf(m) == kHighlight; }

Vec3 Mix(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
Vec3 Lighten(Vec3 c, float t) { return Mix(c, {1, 1, 1}, t); }

// The upper-left 3x3 of the inverse transpose, for normals under non-uniform scale.
void NormalMatrix(const Mat4& model, float out[9]) {
  Mat4 n = model.Inverse().Transpose();
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) out[c * 3 + r] = n(r, c);
}

float Determinant3(const Mat4& m) {
  return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) -
         m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
         m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

// A left-handed look along forward from eye (x right, y up, z forward), as a world-to-view matrix.
Mat4 LookAlong(Vec3 eye, Vec3 forward) {
  Vec3 f = forward.Normalized();
  Vec3 right = Cross(Vec3{0, 1, 0}, f).Normalized();
  Vec3 up = Cross(f, right);
  Mat4 m = Mat4::Identity();
  for (int c = 0; c < 3; ++c) {
    m(0, c) = right[c];
    m(1, c) = up[c];
    m(2, c) = f[c];
  }
  m(0, 3) = -Dot(right, eye);
  m(1, 3) = -Dot(up, eye);
  m(2, 3) = -Dot(f, eye);
  return m;
}

Mat4 Orthographic(Vec3 min, Vec3 max) {
  Mat4 m = Mat4::Identity();
  m(0, 0) = 2 / (max.x - min.x);
  m(1, 1) = 2 / (max.y - min.y);
  m(2, 2) = 2 / (max.z - min.z);
  m(0, 3) = -(max.x + min.x) / (max.x - min.x);
  m(1, 3) = -(max.y + min.y) / (max.y - min.y);
  m(2, 3) = -(max.z + min.z) / (max.z - min.z);
  return m;
}

void SetVec3(GLint location, Vec3 v) { glUniform3f(location, v.x, v.y, v.z); }
Vec3 Linear(Vec3 c) { return {c.x * c.x, c.y * c.y, c.z * c.z}; }

// How each kind of material is shaded: wrap of the diffuse light, highlight strength and tightness,
// environment reflection and rim light.
struct Shading {
  float wrap, specStrength, exponent, reflect, rim;
  int pattern;
};

Shading ShadingOf(const Material& m) {
  float g = std::clamp(m.gloss, 0.0f, 1.0f);
  bool second = !(m.secondaryColor == Vec4{1, 1, 1, 1});
  switch (KindOf(m)) {
    case kPaper:
      return {0.35f, 0.05f + 0.1f * g, 10 + 30 * g, 0.06f * g, 0.25f, 3};  // matte, a faint grain
    case kChocolate:
      return {0.2f, 0.15f + 0.45f * g, 24 + 86 * g, 0.45f * g, 0.6f, second ? 1 : 0};
    case kCandy:
      return {0.45f, 0.3f + 0.8f * g, 40 + 220 * g, 0.7f * g, 0.6f, second ? 2 : 0};  // sugar glass
    default:
      return {0.15f, 0.05f + 0.4f * g, 10 + 110 * g, 0.3f * g, 0.6f, 0};
  }
}

}  // namespace

std::unique_ptr<Renderer> Renderer::Create(Resources& resources, std::string* error) {
  auto renderer = std::make_unique<GlRenderer>(resources);
  if (!renderer->Init(error)) return nullptr;
  return renderer;
}

GlRenderer::GlRenderer(Resources& resources) : resources_(resources), meshes_(resources) {}

GlRenderer::~GlRenderer() {
  ui_.reset();
  particles_.reset();
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
  if (msFbo_) glDeleteFramebuffers(1, &msFbo_);
  if (msColor_) glDeleteRenderbuffers(1, &msColor_);
  if (msDepth_) glDeleteRenderbuffers(1, &msDepth_);
}

bool GlRenderer::Init(std::string* error) {
  if (!meshShader_.Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, error) ||
      !shadowShader_.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, error) ||
      !backgroundShader_.Build("background", shaders::kBackgroundVertex, shaders::kBackgroundFragment, error))
    return false;
  glGenVertexArrays(1, &emptyVao_);
  const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  std::string rendererName = name ? name : "";
  bool software = rendererName.find("llvmpipe") != std::string::npos ||
                  rendererName.find("softpipe") != std::string::npos ||
                  rendererName.find("swrast") != std::string::npos;
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  samples_ = software ? 0 : std::min(4, static_cast<int>(maxSamples));
  software_ = software;

  // The key light's depth map; without one the scene is simply drawn unshadowed.
  glGenTextures(1, &shadowTexture_);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  // Compared in the sampler with linear filtering: four taps of soft edge for one fetch.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    glDeleteFramebuffers(1, &shadowFbo_);
    shadowFbo_ = 0;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  particles_ = std::make_unique<ParticlePass>();
  ui_ = std::make_unique<UiRenderer>(resources_);
  if (!particles_->Init(error) || !ui_->Init(error)) return false;
  if (std::string bad = meshes_.BuildAll(); !bad.empty()) {
    if (error) *error = bad;
    return false;
  }
  return true;
}

void GlRenderer::Collect(const GameObject& object) {
  for (const auto& component : object.Components()) {
    if (auto* renderer = dynamic_cast<const MeshRenderer*>(component.get())) {
      if (!renderer->Alive() || !renderer->Enabled() || renderer->mesh.empty()) continue;
      if (const GpuMesh* mesh = meshes_.Get(renderer->mesh))
        items_.push_back({mesh, &renderer->Materials(), object.GetTransform().LocalToWorldMatrix(),
                          renderer->castShadows});
    } else if (auto* particles = dynamic_cast<const ParticleSystem*>(component.get())) {
      if (particles->Alive() && particles->Enabled()) particleSystems_.push_back(particles);
    }
  }
  for (const Transform* child : object.GetTransform().Children())
    if (child->Owner().ActiveSelf() && !child->Owner().Destroying()) Collect(child->Owner());
}

GlRenderer::Gradient GlRenderer::TargetGradient(Vec4 cameraBackground) const {
  Vec3 sky = cameraBackground.xyz();
  // The box's two papers, read from the floor and wall slots of a wall piece.
  for (const MeshItem& item : items_) {
    if (item.mesh->shape != "boxWall" || item.materials->size() < 2) continue;
    const Material* floor = (*item.materials)[0];
    const Material* wall = (*item.materials)[1];
    if (!floor || !wall) continue;
    Vec3 a = floor->color.xyz(), b = wall->color.xyz();
    // Light above, deepening towards the theme's darker paper below; lighter than the box's floor where
    // the box stands, so the box reads against it.
    return {Lighten(Mix(sky, a, 0.3f), 0.55f), Mix(sky, b, 0.38f), Lighten(Mix(sky, a, 0.2f), 0.75f)};
  }
  return {Lighten(sky, 0.25f), sky * 0.82f, Lighten(sky, 0.5f)};
}

void GlRenderer::DrawBackground(const Gradient& g, int w, int h) {
  glEnable(GL_DEPTH_TEST);  // on the far plane, behind every mesh
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  backgroundShader_.Use();
  SetVec3(backgroundShader_.Uniform("uTop"), g.top);
  SetVec3(backgroundShader_.Uniform("uBottom"), g.bottom);
  SetVec3(backgroundShader_.Uniform("uGlow"), g.glow);
  glUniform2f(backgroundShader_.Uniform("uGlowCentre"), 0.5f, 0.62f);
  glUniform1f(backgroundShader_.Uniform("uAspect"), static_cast<float>(w) / std::max(h, 1));
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
}

bool GlRenderer::DrawShadowMap(Mat4& lightViewProj) {
  if (!shadowFbo_ || items_.empty()) return false;
  Mat4 lightView = LookAlong({0, 0, 0}, -lights_.keyDir);
  Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  bool any = false;
  for (const MeshItem& item : items_) {
    Vec3 a = item.mesh->boundsMin, b = item.mesh->boundsMax;
    for (int i = 0; i < 8; ++i) {
      Vec3 corner{i & 1 ? b.x : a.x, i & 2 ? b.y : a.y, i & 4 ? b.z : a.z};
      Vec3 p = lightView.TransformPoint(item.model.TransformPoint(corner));
      for (int k = 0; k < 3; ++k) {
        lo[k] = std::min(lo[k], p[k]);
        hi[k] = std::max(hi[k], p[k]);
      }
      any = true;
    }
  }
  if (!any) return false;
  lo -= Vec3{0.2f, 0.2f, 1.0f};
  hi += Vec3{0.2f, 0.2f, 1.0f};
  lightViewProj = Orthographic(lo, hi) * lightView;

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Only faces turned to the light: half the triangles (open wall backs cast through the floor they stand
  // on).
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  shadowShader_.Use();
  glUniformMatrix4fv(shadowShader_.Uniform("uLightViewProj"), 1, GL_FALSE, lightViewProj.m);
  GLint model = shadowShader_.Uniform("uModel");
  for (const MeshItem& item : items_) {
    if (!item.castShadows) continue;
    glUniformMatrix4fv(model, 1, GL_FALSE, item.model.m);
    glFrontFace(Determinant3(item.model) < 0 ? GL_CCW : GL_CW);
    glBindVertexArray(item.mesh->vao);
    for (size_t s = 0; s < item.mesh->subMeshes.size() && s < item.materials->size(); ++s) {
      const Material* m = (*item.materials)[s];
      if (!m || SeeThrough(*m)) continue;
      const SubMesh& sub = item.mesh->subMeshes[s];
      glDrawElements(
          GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
          reinterpret_cast<const void*>(static_cast<uintptr_t>(sub.firstIndex) * sizeof(uint32_t)));
    }
  }
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  return true;
}

void GlRenderer::DrawMeshes(const Mat4& viewProj, Vec3 cameraPos, const Mat4& shadowMatrix, bool shadowOn,
                            bool opaque) {
  const Shader& s = meshShader_;
  s.Use();
  struct {
    GLint model, normal, color, albedo, secondary, pattern, unlit, wrap, specStrength, exponent, reflect, rim,
        metallic, emission;
  } u{s.Uniform("uModel"),    s.Uniform("uNormalMatrix"), s.Uniform("uColor"),
      s.Uniform("uAlbedo"),   s.Uniform("uSecondary"),    s.Uniform("uPattern"),
      s.Uniform("uUnlit"),    s.Uniform("uWrap"),         s.Uniform("uSpecStrength"),
      s.Uniform("uExponent"), s.Uniform("uReflect"),      s.Uniform("uRimStrength"),
      s.Uniform("uMetallic"), s.Uniform("uEmission")};
  glUniformMatrix4fv(s.Uniform("uViewProj"), 1, GL_FALSE, viewProj.m);
  glUniformMatrix4fv(s.Uniform("uShadowMatrix"), 1, GL_FALSE, shadowMatrix.m);
  SetVec3(s.Uniform("uCameraPos"), cameraPos);
  SetVec3(s.Uniform("uKeyDir"), lights_.keyDir);
  SetVec3(s.Uniform("uKeyColor"), lights_.keyColor);
  SetVec3(s.Uniform("uFillDir"), lights_.fillDir);
  SetVec3(s.Uniform("uFillColor"), lights_.fillColor);
  SetVec3(s.Uniform("uRimDir"), lights_.rimDir);
  SetVec3(s.Uniform("uRimColor"), lights_.rimColor);
  // The ambient follows the background, so each theme tints its own scene.
  SetVec3(s.Uniform("uSkyColor"), Mix(Linear(gradient_.top), lights_.skyColor, 0.5f));
  SetVec3(s.Uniform("uGroundColor"), Mix(Linear(gradient_.bottom), lights_.groundColor, 0.5f));
  glUniform1f(s.Uniform("uShadowOn"), shadowOn ? 1.0f : 0.0f);
  glUniform1i(s.Uniform("uShadowMap"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);

  Vec3 forward = Vec3{viewProj(3, 0), viewProj(3, 1), viewProj(3, 2)};  // clip w is the view depth

  const Material* bound = nullptr;
  auto drawSlot = [&](const MeshItem& item, size_t slot) {
    const Material& m = *(*item.materials)[slot];
    if (&m != bound) {
      bound = &m;
      Shading sh = ShadingOf(m);
      Vec3 albedo = Linear(m.color.xyz()), second = Linear(m.secondaryColor.xyz());
      glUniform4f(u.color, m.color.x, m.color.y, m.color.z, m.color.w);
      glUniform3f(u.albedo, albedo.x, albedo.y, albedo.z);
      glUniform3f(u.secondary, second.x, second.y, second.z);
      glUniform1i(u.pattern, sh.pattern);
      glUniform1i(u.unlit, KindOf(m) == kHighlight ? 1 : 0);
      glUniform1f(u.wrap, sh.wrap);
      glUniform1f(u.specStrength, sh.specStrength);
      glUniform1f(u.exponent, sh.exponent);
      glUniform1f(u.reflect, sh.reflect);
      glUniform1f(u.rim, sh.rim);
      glUniform1f(u.metallic, m.metallic);
      glUniform1f(u.emission, m.emission);
    }
    const SubMesh& sub = item.mesh->subMeshes[slot];
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<uintptr_t>(sub.firstIndex) * sizeof(uint32_t)));
  };
  auto bindItem = [&](const MeshItem& item) {
    float normal[9];
    NormalMatrix(item.model, normal);
    glUniformMatrix4fv(u.model, 1, GL_FALSE, item.model.m);
    glUniformMatrix3fv(u.normal, 1, GL_FALSE, normal);
    glFrontFace(Determinant3(item.model) < 0 ? GL_CCW : GL_CW);
    glBindVertexArray(item.mesh->vao);
  };

  // Opaque meshes nearest first, so hidden pixels fail the depth test before they are shaded.
  std::vector<std::pair<float, const MeshItem*>>& order = opaqueOrder_;
  std::vector<Deferred>& seeThrough = seeThrough_;

  if (opaque) {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    order.clear();
    seeThrough.clear();
    for (const MeshItem& item : items_)
      order.push_back(
          {Dot(forward, item.model.TransformPoint((item.mesh->boundsMin + item.mesh->boundsMax) * 0.5f)),
           &item});
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [depth, itemPointer] : order) {
      const MeshItem& item = *itemPointer;
      bool itemBound = false;
      for (size_t slot = 0; slot < item.mesh->subMeshes.size() && slot < item.materials->size(); ++slot) {
        const Material* m = (*item.materials)[slot];
        if (!m) continue;
        if (SeeThrough(*m)) {
          Vec3 centre = item.model.TransformPoint((item.mesh->boundsMin + item.mesh->boundsMax) * 0.5f);
          seeThrough.push_back({&item, slot, Dot(forward, centre) + viewProj(3, 3)});
          continue;
        }
        if (!itemBound) bindItem(item);
        itemBound = true;
        drawSlot(item, slot);
      }
    }
  }

  if (opaque) {
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    return;
  }
  std::stable_sort(seeThrough.begin(), seeThrough.end(),
                   [](const Deferred& a, const Deferred& b) { return a.depth > b.depth; });
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (const Deferred& d : seeThrough) {
    bindItem(*d.item);
    drawSlot(*d.item, d.slot);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
}

uint64_t GlRenderer::Prepare(const Scene& scene, int w, int h) {
  items_.clear();
  particleSystems_.clear();
  for (const Transform* root : scene.Roots())
    if (root->Owner().ActiveSelf() && !root->Owner().Destroying()) Collect(root->Owner());
  camera_ = Camera::Main();
  goal_ = TargetGradient(camera_ ? camera_->backgroundColor : Vec4{0.19f, 0.3f, 0.47f, 1});

  Fingerprint print;
  print.Add(w);
  print.Add(h);
  for (const MeshItem& item : items_) {
    print.Add(item.mesh);
    print.Bytes(item.materials->data(), item.materials->size() * sizeof(const Material*));
    print.Add(item.model.m);
  }
  for (const ParticleSystem* system : particleSystems_) {
    if (!system->IsAlive()) continue;  // a finished burst looks the same every frame
    print.Add(system);
    print.Add(system->Elapsed());
  }
  if (camera_) {
    CameraPose pose = camera_->Pose();
    print.Add(pose);
  }
  print.Add(goal_);
  ui_->AddTo(print);
  return print.Value();
}

bool GlRenderer::EnsureMultisampleTarget(int w, int h) {
  if (msFbo_ && msWidth_ == w && msHeight_ == h) return true;
  if (!msFbo_) {
    glGenFramebuffers(1, &msFbo_);
    glGenRenderbuffers(1, &msColor_);
    glGenRenderbuffers(1, &msDepth_);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
  glBindRenderbuffer(GL_RENDERBUFFER, msColor_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, w, h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
  glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, w, h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    samples_ = 0;  // draw straight into the target from now on
    return false;
  }
  msWidth_ = w;
  msHeight_ = h;
  return true;
}

void GlRenderer::Render(int w, int h) {
  GLint target = 0, targetSamples = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  glGetIntegerv(GL_SAMPLES, &targetSamples);
  bool own = samples_ > 1 && targetSamples <= 1 && EnsureMultisampleTarget(w, h);
  // Finer shadows where the frame is cheap or a still (a multisampled offscreen target).
  int shadowSize = software_ && targetSamples <= 1 ? 512 : 1024;
  if (shadowSize != shadowSize_) {
    shadowSize_ = shadowSize;
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
  }
  GLuint drawTo = own ? msFbo_ : static_cast<GLuint>(target);

  if (!haveGradient_) {
    gradient_ = goal_;
    haveGradient_ = true;
  } else {  // a new theme fades in over a few frames
    gradient_ = {Mix(gradient_.top, goal_.top, 0.12f), Mix(gradient_.bottom, goal_.bottom, 0.12f),
                 Mix(gradient_.glow, goal_.glow, 0.12f)};
  }

  Mat4 lightViewProj = Mat4::Identity();
  bool shadowOn = camera_ && DrawShadowMap(lightViewProj);
  glBindFramebuffer(GL_FRAMEBUFFER, drawTo);
  glViewport(0, 0, w, h);
  glDepthMask(GL_TRUE);
  glClearColor(gradient_.bottom.x, gradient_.bottom.y, gradient_.bottom.z, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // Meshes first, the background after them where the depth buffer is still clear, so no pixel is
  // shaded twice; the see-through meshes and particles then blend over both.
  Mat4 viewProj = Mat4::Identity();
  CameraPose pose;
  if (camera_) {
    pose = camera_->Pose();
    viewProj = ProjectionMatrix(pose, static_cast<float>(w), static_cast<float>(h)) * ViewMatrix(pose);
    DrawMeshes(viewProj, pose.position, lightViewProj, shadowOn, true);
  }
  DrawBackground(gradient_, w, h);
  if (camera_) {
    DrawMeshes(viewProj, pose.position, lightViewProj, shadowOn, false);
    particles_->Draw(particleSystems_, viewProj, pose.rotation * Vec3{1, 0, 0},
                     pose.rotation * Vec3{0, 1, 0});
  }
  ui_->Draw(w, h);
  glBindVertexArray(0);

  if (own) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  }
}

void GlRenderer::Draw(const Scene& scene, int w, int h) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  lastPicture_ = Prepare(scene, w, h);
  drawnOnce_ = true;
  Render(w, h);
}

bool GlRenderer::DrawIfChanged(const Scene& scene, int w, int h, bool force) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  uint64_t picture = Prepare(scene, w, h);
  bool settling = haveGradient_ && (gradient_.top - goal_.top).Length() > 0.002f;
  if (drawnOnce_ && !force && !settling && picture == lastPicture_) return false;
  lastPicture_ = picture;
  drawnOnce_ = true;
  Render(w, h);
  return true;
}

std::vector<uint8_t> GlRenderer::ReadPixels(int width, int height) {
  std::vector<uint8_t> rows(static_cast<size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  std::vector<uint8_t> out(rows.size());
  size_t stride = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::memcpy(out.data() + static_cast<size_t>(y) * stride,
                rows.data() + static_cast<size_t>(height - 1 - y) * stride, stride);
  for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;  // the picture is opaque
  return out;
}

}  // namespace vt
