// The frame, in each damaged rectangle: opaque meshes nearest first, the background gradient where they
// left the depth clear (on a software rasteriser, under them, in place of the clear), the soft shadows,
// see-through meshes, particles, and the interface on top; or, while a few meshes move over a still
// scene, that scene put back from a kept picture and only what moves drawn over it. Also
// Renderer::Create.
#include "render/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <typeinfo>
#include <utility>

#include "platform/camera/Camera.h"
#include "platform/core/Log.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/resources/Material.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "render/Fingerprint.h"
#include "render/FlatPass.h"
#include "render/ParticlePass.h"
#include "render/Shaders.h"
#include "render/UiRenderer.h"

namespace vt {
namespace {

// Draws a scene by finding what changed since the last frame and repainting just those rectangles.
// Prepare collects the visible meshes and particle systems, sets the camera matrices and
// background colours, and notes everything's look and pixels in damage_. Render then runs the
// passes in each resulting rectangle, either into a kept picture that is copied to the target or
// straight into the target. Render reads what Prepare left in the members, so Prepare must run
// first, and Init must have succeeded before either.
enum MaterialKind { kOther = 0, kPaper = 1, kChocolate = 2, kCandy = 3, kHighlight = 4 };

int KindOf(const Material& m) {
  if (m.kind == "paper") return kPaper;
  if (m.kind == "chocolate") return kChocolate;
  if (m.kind == "candy") return kCandy;
  if (m.kind == "highlight") return kHighlight;
  return kOther;
}

// Decides both which slots wait for the blended pass and which meshes cast shadows. A highlight
// counts as see-through even at full alpha.
bool SeeThrough(const Material& m) { return m.color.w < 0.999f || KindOf(m) == kHighlight; }

// What the soft shadows multiply by at their darkest.
constexpr Vec3 kShadowColor{0.62f, 0.56f, 0.6f};

Vec3 Mix(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
Vec3 Lighten(Vec3 c, float t) { return Mix(c, {1, 1, 1}, t); }

// The upper-left 3x3 of the inverse transpose, for normals under non-uniform scale.
void NormalMatrix(const Mat4& model, float out[9]) {
  Mat4 n = model.Inverse().Transpose();
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) out[c * 3 + r] = n(r, c);
}

// Only the sign matters to the caller: a negative value means the matrix mirrors, which reverses
// the winding of triangles.
float Determinant3(const Mat4& m) {
  return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) -
         m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
         m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

// The farthest z in the world of a box in a mesh's own space placed by model.
float FarZ(const Mat4& model, Vec3 lo, Vec3 hi) {
  float z = -1e30f;
  for (int i = 0; i < 8; ++i)
    z = std::max(z, model.TransformPoint({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z}).z);
  return z;
}

// The nearest and farthest view depth (clip w) through viewProj of a box in a mesh's own space placed by
// model.
void ViewDepthRange(const Mat4& model, Vec3 lo, Vec3 hi, const Mat4& viewProj, float& nearW, float& farW) {
  Vec3 forward{viewProj(3, 0), viewProj(3, 1), viewProj(3, 2)};
  nearW = 1e30f;
  farW = -1e30f;
  for (int i = 0; i < 8; ++i) {
    Vec3 corner = model.TransformPoint({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z});
    float depth = Dot(forward, corner) + viewProj(3, 3);
    nearW = std::min(nearW, depth);
    farW = std::max(farW, depth);
  }
}

void SetVec3(GLint location, Vec3 v) { glUniform3f(location, v.x, v.y, v.z); }
// Squaring stands in for the exact gamma curve: 0.5 becomes 0.25.
Vec3 Linear(Vec3 c) { return {c.x * c.x, c.y * c.y, c.z * c.z}; }

// How each kind of material is shaded: wrap of the diffuse light, highlight strength and tightness,
// environment reflection and rim light.
struct Shading {
  float wrap, specularStrength, exponent, reflect, rim;
  int pattern;
};

Shading ShadingOf(const Material& m) {
  float g = std::clamp(m.gloss, 0.0f, 1.0f);
  // Pure white means no second colour, so such a chocolate or candy is drawn without its pattern.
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

void Renderer::KeepCompiledShadersIn(const std::string& folder) { Shader::SetBinaryFolder(folder); }

GlRenderer::GlRenderer(Resources& resources) : resources_(resources), meshes_(resources) {}

GlRenderer::~GlRenderer() {
  ui_.reset();
  particles_.reset();
  flat_.reset();
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  if (pictureFbo_) glDeleteFramebuffers(1, &pictureFbo_);
  if (pictureColor_) glDeleteRenderbuffers(1, &pictureColor_);
  if (pictureDepth_) glDeleteRenderbuffers(1, &pictureDepth_);
  if (restFbo_) glDeleteFramebuffers(1, &restFbo_);
  if (restColor_) glDeleteRenderbuffers(1, &restColor_);
}

bool GlRenderer::MeshProgram::Build(std::string* error) {
  // Set before compiling, so a program that fails is not compiled again each time it is asked for.
  built = true;
  failed = !shader.Build(name, shaders::kMeshVertex, shaders::kMeshFragment, error, defines);
  if (failed) return false;
  const Shader& s = shader;
  model = s.Uniform("uModel");
  normal = s.Uniform("uNormalMatrix");
  quarterTurn = s.Uniform("uQuarterTurn");
  albedo = s.Uniform("uAlbedo");
  secondary = s.Uniform("uSecondary");
  alpha = s.Uniform("uAlpha");
  specularColor = s.Uniform("uSpecularColor");
  exponent = s.Uniform("uExponent");
  wrap = s.Uniform("uWrap");
  reflect = s.Uniform("uReflect");
  rim = s.Uniform("uRimStrength");
  metallic = s.Uniform("uMetallic");
  emission = s.Uniform("uEmission");
  return true;
}

bool GlRenderer::Init(std::string* error) {
  // The other mesh programs are built when a material first asks for them; glossy is their fallback.
  if (!glossy_.Build(error) ||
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

  flat_ = std::make_unique<FlatPass>();
  if (!flat_->Init(error)) return false;
  particles_ = std::make_unique<ParticlePass>();
  ui_ = std::make_unique<UiRenderer>(resources_);
  // Meshes are built when first drawn (the start-up check has read every descriptor).
  return particles_->Init(error) && ui_->Init(error);
}

void GlRenderer::Collect(const GameObject& object) {
  for (const auto& component : object.Components()) {
    // Both kinds are final classes: comparing the type tells them, where a cast would search each
    // component's class tree (for every component, every frame).
    const Component& any = *component;  // a plain reference: clang warns of typeid on a call's result
    const std::type_info& type = typeid(any);
    if (type == typeid(MeshRenderer)) {
      const auto* renderer = static_cast<const MeshRenderer*>(component.get());
      if (!renderer->Alive() || !renderer->Enabled() || renderer->mesh.empty()) continue;
      if (const GpuMesh* mesh = meshes_.Get(renderer->mesh))
        items_.push_back({renderer, mesh, &renderer->Materials(), object.GetTransform().LocalToWorldMatrix(),
                          renderer->castShadows});
    } else if (type == typeid(ParticleSystem)) {
      const auto* particles = static_cast<const ParticleSystem*>(component.get());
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
    // The first wall piece with both papers set decides the colours; with none, the gradient comes
    // from the camera's background alone.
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

void GlRenderer::DrawBackground(const Gradient& g, int w, int h, bool clearsDepth, bool depthTest) {
  if (depthTest)
    glEnable(GL_DEPTH_TEST);  // on the far plane, behind every mesh
  else
    glDisable(GL_DEPTH_TEST);  // under everything, over a cleared depth
  glDepthFunc(clearsDepth ? GL_ALWAYS : GL_LEQUAL);
  glDepthMask(clearsDepth ? GL_TRUE : GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  backgroundShader_.Use();
  SetVec3(backgroundShader_.Uniform("uTop"), g.top);
  SetVec3(backgroundShader_.Uniform("uBottom"), g.bottom);
  SetVec3(backgroundShader_.Uniform("uGlow"), g.glow);
  glUniform2f(backgroundShader_.Uniform("uGlowCentre"), 0.5f, 0.62f);
  glUniform1f(backgroundShader_.Uniform("uAspect"), static_cast<float>(w) / std::max(h, 1));
  glUniform2f(backgroundShader_.Uniform("uSize"), static_cast<float>(w), static_cast<float>(h));
  constexpr int kColumns = 8;  // and twice as many rows
  glUniform1i(backgroundShader_.Uniform("uColumns"), kColumns);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, kColumns * kColumns * 2 * 6);
  glDepthMask(GL_TRUE);
}

void GlRenderer::GatherShadows(int w, int h) {
  shadowRects_.clear();
  // Along the key light away from it, per unit of depth (+z, away from the viewer).
  Vec3 away = lights_.keyDir * -1.0f;
  Vec2 slope{away.x / away.z, away.y / away.z};
  for (size_t index = 0; index < items_.size(); ++index) {
    MeshItem& item = items_[index];
    if (!item.castShadows || item.mesh->shadowCasters.empty() || !item.solid) continue;
    for (const ShadowCaster& caster : item.mesh->shadowCasters) {
      Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
      for (int i = 0; i < 8; ++i) {
        Vec3 p = item.model.TransformPoint({i & 1 ? caster.max.x : caster.min.x,
                                            i & 2 ? caster.max.y : caster.min.y,
                                            i & 4 ? caster.max.z : caster.min.z});
        for (int k = 0; k < 3; ++k) {
          lo[k] = std::min(lo[k], p[k]);
          hi[k] = std::max(hi[k], p[k]);
        }
      }
      // The footprint swept along the light over the caster's height, on the plane its back rests on;
      // the edge softer the higher the caster stands.
      float height = hi.z - lo.z;
      Vec2 offset = slope * height;
      ShadowRect r{{std::min(lo.x, lo.x + offset.x), std::min(lo.y, lo.y + offset.y)},
                   {std::max(hi.x, hi.x + offset.x), std::max(hi.y, hi.y + offset.y)},
                   hi.z - 0.01f,
                   0.04f + 0.08f * height,
                   {},
                   {},
                   index,
                   {}};
      // Inside its footprint, less the soft edge and the bevels' rounding, the caster covers its shadow.
      float margin = r.soft + 0.12f;
      r.holeLo = lo.xy() + Vec2{margin, margin};
      r.holeHi = hi.xy() - Vec2{margin, margin};
      if (r.hi.x <= r.lo.x || r.hi.y <= r.lo.y) continue;
      // The soft edge reaches half of soft past the rectangle.
      Vec2 lo2 = r.lo - Vec2{r.soft, r.soft}, hi2 = r.hi + Vec2{r.soft, r.soft};
      r.pixels = ProjectBox(viewProj_, {lo2.x, lo2.y, r.depth}, {hi2.x, hi2.y, r.depth}, w, h);
      item.pixels = item.pixels.Union(r.pixels);
      shadowRects_.push_back(r);
    }
  }
}

void GlRenderer::QueueShadows() {
  flat_->ClearShadows();
  for (bool moving : {false, true}) {
    for (const ShadowRect& r : shadowRects_) {
      if (items_[r.item].moving != moving) continue;
      Vec2 half = (r.hi - r.lo) * 0.5f - Vec2{r.soft, r.soft} * 0.5f;
      flat_->AddShadow((r.lo + r.hi) * 0.5f, {std::max(half.x, 0.0f), std::max(half.y, 0.0f)}, r.depth,
                       r.soft, 0.55f, r.holeLo, r.holeHi);
    }
    if (!moving) stillShadowVertices_ = flat_->ShadowVertices();
  }
}

GlRenderer::MeshProgram& GlRenderer::ProgramFor(const Material& m) {
  int pattern = ShadingOf(m).pattern;
  auto built = [](MeshProgram& program, const char* otherwise) -> MeshProgram* {
    if (!program.built) {
      std::string error;
      if (!program.Build(&error)) Log::Error(error + otherwise);
    }
    return program.failed ? nullptr : &program;
  };
  if (software_ && pattern != 3 && SeeThrough(m)) {
    MeshProgram& through = pattern == 1 ? drizzleThrough_ : pattern == 2 ? sugarThrough_ : glossyThrough_;
    if (MeshProgram* p = built(through, "; drawn with its highlight per pixel")) return *p;
  }
  MeshProgram& program = pattern == 1 ? drizzle_ : pattern == 2 ? sugar_ : pattern == 3 ? matte_ : glossy_;
  MeshProgram* p = built(program, "; drawn without its decoration");
  return p ? *p : glossy_;
}

void GlRenderer::UseProgram(MeshProgram& program, const Mat4& viewProj, Vec3 cameraPos) {
  const Shader& s = program.shader;
  s.Use();
  // Uniform values stay with their program, so the scene's are sent once per DrawMeshes call,
  // however often the programs alternate.
  if (program.sceneSet) return;
  program.sceneSet = true;
  glUniformMatrix4fv(s.Uniform("uViewProj"), 1, GL_FALSE, viewProj.m);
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
}

void GlRenderer::DrawMeshes(const Mat4& viewProj, Vec3 cameraPos, bool opaque, const PixelRect& clip,
                            Layer layer) {
  for (MeshProgram* p :
       {&matte_, &glossy_, &drizzle_, &sugar_, &glossyThrough_, &drizzleThrough_, &sugarThrough_})
    p->sceneSet = false;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);

  Vec3 forward = Vec3{viewProj(3, 0), viewProj(3, 1), viewProj(3, 2)};  // clip w is the view depth

  const Material* bound = nullptr;
  const MeshProgram* current = nullptr;
  bool unlit = false;
  const MeshItem* boundItem = nullptr;
  const GpuMesh* boundMesh = nullptr;
  auto bindItem = [&](const MeshItem& item, const GpuMesh& mesh) {
    if (unlit) {
      flat_->SetModel(item.model);
    } else {
      float normal[9];
      NormalMatrix(item.model, normal);
      glUniformMatrix4fv(current->model, 1, GL_FALSE, item.model.m);
      glUniformMatrix3fv(current->normal, 1, GL_FALSE, normal);
      // The nearest quarter turn about z, for the shade baked into a box's floor.
      float turns = std::atan2(item.model(1, 0), item.model(0, 0)) / (3.14159265f / 2);
      int quarter = (static_cast<int>(std::lround(turns)) % 4 + 4) % 4;
      glUniform4f(current->quarterTurn, quarter == 0, quarter == 1, quarter == 2, quarter == 3);
    }
    glFrontFace(Determinant3(item.model) < 0 ? GL_CCW : GL_CW);
    glBindVertexArray(mesh.vao);
    boundItem = &item;
    boundMesh = &mesh;
  };
  auto drawSlot = [&](const MeshItem& item, size_t slot) {
    const Material& m = *(*item.materials)[slot];
    if (&m != bound) {
      bound = &m;
      if (KindOf(m) == kHighlight) {  // unlit, glowing
        float e = std::max(m.emission, 1.0f);
        flat_->UseForMesh(viewProj, {m.color.x * e, m.color.y * e, m.color.z * e, m.color.w});
        unlit = true;
        current = nullptr;
        boundItem = nullptr;
      } else {
        MeshProgram& program = ProgramFor(m);
        if (&program != current || unlit) {
          UseProgram(program, viewProj, cameraPos);
          current = &program;
          unlit = false;
          boundItem = nullptr;
        }
        const MeshProgram& u = program;
        Shading sh = ShadingOf(m);
        Vec3 albedo = Linear(m.color.xyz()), second = Linear(m.secondaryColor.xyz());
        Vec3 tint = Mix({1, 1, 1}, albedo * 1.4f, m.metallic);
        Vec3 specular = lights_.keyColor * (sh.specularStrength * (sh.exponent + 8) / 25);
        specular = {specular.x * tint.x, specular.y * tint.y, specular.z * tint.z};
        glUniform3f(u.albedo, albedo.x, albedo.y, albedo.z);
        glUniform3f(u.secondary, second.x, second.y, second.z);
        glUniform1f(u.alpha, m.color.w);
        glUniform3f(u.specularColor, specular.x, specular.y, specular.z);
        glUniform1f(u.exponent, sh.exponent);
        glUniform1f(u.wrap, sh.wrap);
        glUniform1f(u.reflect, sh.reflect);
        glUniform1f(u.rim, sh.rim);
        glUniform1f(u.metallic, m.metallic);
        glUniform1f(u.emission, m.emission);
      }
    }
    // See-through on a software rasteriser: coarser (as many slots, within the same bounds).
    const GpuMesh& mesh = opaque || !software_ ? *item.mesh : meshes_.Coarse(*item.mesh);
    if (boundItem != &item || boundMesh != &mesh) bindItem(item, mesh);
    const SubMesh& sub = mesh.subMeshes[slot];
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<uintptr_t>(sub.firstIndex) * sizeof(uint32_t)));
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
      if (item.pixels.Overlaps(clip))
        order.push_back(
            {Dot(forward, item.model.TransformPoint((item.mesh->boundsMin + item.mesh->boundsMax) * 0.5f)),
             &item});
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [depth, itemPointer] : order) {
      const MeshItem& item = *itemPointer;
      for (size_t slot = 0; slot < item.mesh->subMeshes.size() && slot < item.materials->size(); ++slot) {
        const Material* m = (*item.materials)[slot];
        if (!m) continue;
        if (SeeThrough(*m)) {
          Vec3 centre = item.model.TransformPoint((item.mesh->boundsMin + item.mesh->boundsMax) * 0.5f);
          seeThrough.push_back({&item, slot, Dot(forward, centre) + viewProj(3, 3)});
          continue;
        }
        if (layer == Layer::kAll || (layer == Layer::kMoving) == item.moving) drawSlot(item, slot);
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
  // Only solid meshes leave their depth (the backdrop's lies on the far plane): a see-through mesh nearer
  // than every solid one it may cover passes the depth test everywhere, and a software rasteriser draws it
  // without one for less.
  auto inFront = [&](const MeshItem& see) {
    for (const MeshItem& item : items_)
      if (item.solid && item.meshPixels.Overlaps(see.meshPixels) && !(see.farW + 1e-3f < item.nearW))
        return false;
    return see.nearW > 0;
  };
  if (software_ && !seeThrough.empty())
    for (MeshItem& item : items_)
      ViewDepthRange(item.model, item.mesh->boundsMin, item.mesh->boundsMax, viewProj, item.nearW, item.farW);
  bool depthTest = true;
  for (const Deferred& d : seeThrough) {
    bool test = !software_ || !inFront(*d.item);
    if (test != depthTest) {
      depthTest = test;
      if (test)
        glEnable(GL_DEPTH_TEST);
      else
        glDisable(GL_DEPTH_TEST);
    }
    drawSlot(*d.item, d.slot);
  }
  if (!depthTest) glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
}

void GlRenderer::Prepare(const Scene& scene, int w, int h) {
  items_.clear();
  particleSystems_.clear();
  for (const Transform* root : scene.Roots())
    if (root->Owner().ActiveSelf() && !root->Owner().Destroying()) Collect(root->Owner());
  camera_ = Camera::Main();
  goal_ = TargetGradient(camera_ ? camera_->backgroundColor : Vec4{0.19f, 0.3f, 0.47f, 1});
  auto near = [](Vec3 a, Vec3 b) { return (a - b).Length() <= 0.002f; };
  if (!haveGradient_) {
    gradient_ = goal_;
    haveGradient_ = true;
  } else if (!near(gradient_.top, goal_.top) || !near(gradient_.bottom, goal_.bottom) ||
             !near(gradient_.glow, goal_.glow)) {  // a new theme fades in over a few frames
    gradient_ = {Mix(gradient_.top, goal_.top, 0.12f), Mix(gradient_.bottom, goal_.bottom, 0.12f),
                 Mix(gradient_.glow, goal_.glow, 0.12f)};
  } else {
    gradient_ = goal_;
  }

  Fingerprint sceneLook;  // what every pixel depends on
  sceneLook.Add(gradient_);
  sceneLook.Add(camera_ != nullptr);
  viewProj_ = Mat4::Identity();
  if (camera_) {
    pose_ = camera_->Pose();
    viewProj_ = ProjectionMatrix(pose_, static_cast<float>(w), static_cast<float>(h)) * ViewMatrix(pose_);
    sceneLook.Add(pose_);
  }
  sceneLook_ = sceneLook.Value();
  damage_.Begin(w, h, sceneLook_);

  for (MeshItem& item : items_) {
    item.pixels = ProjectBox(viewProj_ * item.model, item.mesh->boundsMin, item.mesh->boundsMax, w, h);
    item.meshPixels = item.pixels;
    item.solid = false;  // see-through meshes (highlights) cast no shadow and are never kept
    for (size_t s = 0; s < item.mesh->subMeshes.size() && s < item.materials->size(); ++s)
      if (const Material* m = (*item.materials)[s]; m && !SeeThrough(*m)) item.solid = true;
    item.moving = false;
  }
  if (camera_) GatherShadows(w, h);
  for (MeshItem& item : items_) {
    Fingerprint look;
    look.Add(item.mesh);
    look.Bytes(item.materials->data(), item.materials->size() * sizeof(const Material*));
    look.Add(item.model.m);
    look.Add(item.castShadows);
    item.look = look.Value();
    damage_.Note(item.key, item.look, camera_ ? item.pixels : PixelRect{});
  }
  if (camera_)
    for (const ParticlePass::Spread& spread : particles_->Gather(particleSystems_))
      damage_.Note(spread.system, spread.look, ProjectBox(viewProj_, spread.lo, spread.hi, w, h));
  ui_->Layout(w, h, damage_);
  damage_.Finish();
}

bool GlRenderer::EnsurePicture(int w, int h) {
  // New storage holds no picture yet; a change of size also makes damage_ redraw everything, which
  // fills it.
  if (pictureFbo_ && pictureWidth_ == w && pictureHeight_ == h) return true;
  if (!pictureFbo_) {
    glGenFramebuffers(1, &pictureFbo_);
    glGenRenderbuffers(1, &pictureColor_);
    glGenRenderbuffers(1, &pictureDepth_);
  }
  // Zero until the storage is complete, so a failed attempt is not taken for a usable picture here
  // or in DrawIfChanged.
  pictureWidth_ = pictureHeight_ = 0;
  if (!AttachRenderbuffers(pictureFbo_, pictureColor_, pictureDepth_, samples_, w, h)) {
    if (samples_ <= 1) {
      if (!pictureRefused_)  // said once; asked again each frame, in case the size was the trouble
        Log::Error("the renderer cannot make a framebuffer of " + std::to_string(w) + " x " +
                   std::to_string(h) + " pixels; it draws into the window directly");
      pictureRefused_ = true;
      return false;
    }
    // The retry happens at most once, since 0 samples ends in the branch above. Later pictures
    // stay without multisampling too.
    samples_ = 0;  // not multisampled, then
    return EnsurePicture(w, h);
  }
  pictureWidth_ = w;
  pictureHeight_ = h;
  return true;
}

void GlRenderer::LetGoOfLastFrame() {
  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  if (!restFbo_) {
    glGenFramebuffers(1, &restFbo_);
    glGenRenderbuffers(1, &restColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, restColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 1, 1);
    glBindFramebuffer(GL_FRAMEBUFFER, restFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, restColor_);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, restFbo_);
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  glFlush();
}

void GlRenderer::SetTargetKeepsContent(bool keeps) {
  targetDepthStill_ = false;
  if (keeps == targetKeepsContent_) return;
  targetKeepsContent_ = keeps;
  damage_.Invalidate();
}

void GlRenderer::TrackSolid() {
  changedBefore_.swap(changed_);
  changed_.clear();
  solidLooksNow_.clear();
  for (const MeshItem& item : items_)
    if (item.solid) solidLooksNow_.push_back({item.key, item.look});
  const std::less<const void*> less;  // a total order of pointers
  std::sort(solidLooksNow_.begin(), solidLooksNow_.end(),
            [&](const auto& a, const auto& b) { return less(a.first, b.first); });
  // Both sorted by key: one walk finds what came or changed, and what went.
  solidGone_ = false;
  auto before = solidLooks_.begin();
  for (const auto& [key, look] : solidLooksNow_) {
    for (; before != solidLooks_.end() && less(before->first, key); ++before) solidGone_ = true;
    bool same = before != solidLooks_.end() && before->first == key && before->second == look;
    if (!same) changed_.push_back(key);
    if (before != solidLooks_.end() && before->first == key) ++before;
  }
  if (before != solidLooks_.end()) solidGone_ = true;
  solidLooks_.swap(solidLooksNow_);
}

bool GlRenderer::MovingInFrontOfStillShadows() const {
  for (const ShadowRect& s : shadowRects_) {
    if (items_[s.item].moving) continue;
    // Along any ray from a camera in front of the shadow's plane, what lies nearer the viewer than the
    // plane (in z) is met first.
    if (!(pose_.position.z < s.depth)) return false;
    for (const MeshItem& m : items_)
      if (m.moving && m.meshPixels.Overlaps(s.pixels) && !(m.farZ < s.depth)) return false;
  }
  return true;
}

GlRenderer::Pass GlRenderer::Plan(bool singleSampled) {
  for (MeshItem& item : items_) item.moving = false;
  // The kept picture holds while every still mesh in it looks as it did, and no other one came.
  bool fits = kept_.Fits(damage_.Width(), damage_.Height(), sceneLook_);
  size_t still = 0;
  for (const MeshItem& item : items_) {
    if (!fits) break;
    if (!item.solid || kept_.Moving(item.key)) continue;
    const uint64_t* look = kept_.StillLook(item.key);
    fits = look && *look == item.look;
    ++still;
  }
  if (fits && still != kept_.StillCount()) fits = false;
  if (!fits && kept_.Valid()) kept_.Drop();

  bool partial = !damage_.Whole() && !damage_.Rects().empty();
  if (!camera_ || !singleSampled || !partial) return Pass::kWhole;
  // What moved when the picture was kept and has stopped since is drawn again each frame until the
  // picture is kept anew with only what still moves.
  bool settled = fits && changed_ == changedBefore_ && changed_.size() < kept_.MovingCount();
  // Without its depth the picture only serves while the target's depth is still the still scene's.
  bool usable = fits && !settled && (targetDepthStill_ || kept_.CanRestore());
  if (usable) {
    for (MeshItem& item : items_) item.moving = kept_.Moving(item.key);
  } else {
    // The same few solid meshes (or none: a held piece is see-through) changed in two frames running:
    // they are likely to go on changing while the rest stays.
    if (solidGone_ || changed_ != changedBefore_ || changed_.size() * 2 > solidLooks_.size())
      return Pass::kWhole;
    if (!changed_.empty() && kept_.RestoreFailed()) return Pass::kWhole;  // solid meshes move: no use
    for (MeshItem& item : items_)
      item.moving = std::binary_search(changed_.begin(), changed_.end(), item.key, std::less<const void*>());
  }
  for (MeshItem& item : items_)
    if (item.moving) item.farZ = FarZ(item.model, item.mesh->boundsMin, item.mesh->boundsMax);
  if (!MovingInFrontOfStillShadows()) {
    for (MeshItem& item : items_) item.moving = false;
    return Pass::kWhole;
  }
  return usable ? Pass::kOnKept : Pass::kKeep;
}

void GlRenderer::DrawOverOpaque(const PixelRect& clip, size_t firstShadow) {
  if (camera_) {
    flat_->DrawShadows(viewProj_, kShadowColor, firstShadow);
    DrawMeshes(viewProj_, pose_.position, false, clip);
    particles_->Draw(viewProj_, pose_.rotation * Vec3{1, 0, 0}, pose_.rotation * Vec3{0, 1, 0});
  }
  ui_->Draw(clip);
}

void GlRenderer::DrawAndKeepStill(GLuint target, int w, int h) {
  const PixelRect whole{0, 0, w, h};
  std::string error;
  bool solidMoves = false;
  for (const MeshItem& item : items_) solidMoves = solidMoves || (item.solid && item.moving);
  if (!kept_.Begin(w, h, sceneLook_, solidMoves, &error)) {
    if (!error.empty()) Log::Error(error);
    for (MeshItem& item : items_) item.moving = false;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  if (software_)
    DrawBackground(gradient_, w, h, true);
  else
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  DrawMeshes(viewProj_, pose_.position, true, whole, Layer::kStill);
  if (!software_) DrawBackground(gradient_, w, h, false);
  QueueShadows();
  flat_->DrawShadows(viewProj_, kShadowColor, 0, stillShadowVertices_);
  if (kept_.Valid()) {
    // Its colour as drawn here (a window's buffer rasterises a hair differently from a texture), its
    // depth drawn again into the kept texture.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, kept_.Framebuffer());
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (kept_.HasDepth()) {
      glBindFramebuffer(GL_FRAMEBUFFER, kept_.Framebuffer());
      glDepthMask(GL_TRUE);
      glClear(GL_DEPTH_BUFFER_BIT);
      glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
      DrawMeshes(viewProj_, pose_.position, true, whole, Layer::kStill);
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
    for (const MeshItem& item : items_)
      if (item.solid) item.moving ? kept_.Moves(item.key) : kept_.Keep(item.key, item.look);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
  }
  DrawMeshes(viewProj_, pose_.position, true, whole, Layer::kMoving);
  DrawOverOpaque(whole, stillShadowVertices_);
}

void GlRenderer::Render(int w, int h, bool mayKeep) {
  GLint target = 0, targetSamples = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  glGetIntegerv(GL_SAMPLES, &targetSamples);
  bool direct = targetKeepsContent_ || targetSamples > 1;
  bool own = !direct && EnsurePicture(w, h);
  const std::vector<PixelRect> whole{{0, 0, w, h}};
  if (!own && !targetKeepsContent_) damage_.Invalidate();  // nothing kept: the next frame is whole too
  const std::vector<PixelRect>& rects = own || targetKeepsContent_ ? damage_.Rects() : whole;
  GLuint drawn = own ? pictureFbo_ : static_cast<GLuint>(target);
  // A software rasteriser pays for every mesh in every pixel redrawn; there, while a few meshes move over
  // a still scene, the still scene is drawn once and put back where they were (single-sampled only: the
  // kept picture holds one sample a pixel).
  bool singleSampled = (own ? samples_ : targetSamples) <= 1 && (own || targetKeepsContent_);
  Pass pass = mayKeep ? Plan(singleSampled) : Pass::kWhole;
  if (pass == Pass::kWhole)
    for (MeshItem& item : items_) item.moving = false;

  glBindFramebuffer(GL_FRAMEBUFFER, drawn);
  glViewport(0, 0, w, h);
  glDepthMask(GL_TRUE);
  glClearColor(gradient_.bottom.x, gradient_.bottom.y, gradient_.bottom.z, 1);
  if (pass == Pass::kOnKept) ++framesOverKept_;
  if (pass == Pass::kKeep) {
    DrawAndKeepStill(drawn, w, h);
    // Drawn whole: what moves left its depth there unless nothing solid moves.
    targetDepthStill_ = kept_.Valid() && kept_.MovingCount() == 0;
  } else {
    QueueShadows();
    bool scissor = rects.size() != 1 || !(rects[0] == whole[0]);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    for (const PixelRect& r : rects) {
      glScissor(r.x0, r.y0, r.Width(), r.Height());
      if (pass == Pass::kOnKept) {
        if (targetDepthStill_) {  // only the colour differs: copied, which costs less than a pass
          glBindFramebuffer(GL_READ_FRAMEBUFFER, kept_.Framebuffer());
          glBlitFramebuffer(r.x0, r.y0, r.x1, r.y1, r.x0, r.y0, r.x1, r.y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
          glBindFramebuffer(GL_FRAMEBUFFER, drawn);
        } else {
          kept_.Restore();
        }
        DrawMeshes(viewProj_, pose_.position, true, r, Layer::kMoving);
        DrawOverOpaque(r, stillShadowVertices_);
        continue;
      }
      // On a GPU: clear both (tiled GPUs then need not load the old frame), the meshes, and the
      // background after them where the depth is still clear, so no pixel is shaded twice. A software
      // rasteriser has no scissored clear (it draws one with a program of its own, one more pass and one
      // more compiled shader), so in a rectangle the background itself lays the far depth under the
      // meshes, in one pass. Over the whole target its clear is cheap there too, and the background
      // drawn first under the meshes then tests and writes no depth at all.
      if (!software_) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      } else if (scissor) {
        DrawBackground(gradient_, w, h, true);
      } else {
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawBackground(gradient_, w, h, false, false);
      }
      if (camera_) DrawMeshes(viewProj_, pose_.position, true, r);
      if (!software_) DrawBackground(gradient_, w, h, false);
      // The soft shadows, see-through meshes and particles then blend over both.
      DrawOverOpaque(r, 0);
    }
    if (scissor) glDisable(GL_SCISSOR_TEST);
    if (pass == Pass::kWhole || kept_.MovingCount() > 0) targetDepthStill_ = false;
  }
  glBindVertexArray(0);
  if (own) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, pictureFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
}

void GlRenderer::Draw(const Scene& scene, int w, int h) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  damage_.Invalidate();
  Prepare(scene, w, h);
  drawnOnce_ = true;
  Render(w, h, false);
}

bool GlRenderer::DrawIfChanged(const Scene& scene, int w, int h, bool force) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  if (!drawnOnce_) damage_.Invalidate();
  Prepare(scene, w, h);
  TrackSolid();
  if (damage_.Rects().empty()) {
    if (!force) {
      if (software_ && std::exchange(drawnSinceRest_, false)) LetGoOfLastFrame();
      return false;
    }
    if (targetKeepsContent_) return true;  // the target still holds the picture: it is only shown again
    // The target lost its picture (a window uncovered): put the kept one back.
    if (pictureFbo_ && pictureWidth_ == w && pictureHeight_ == h) {
      GLint target = 0;
      glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
      glBindFramebuffer(GL_READ_FRAMEBUFFER, pictureFbo_);
      glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
      return true;
    }
    damage_.Invalidate();
    Prepare(scene, w, h);
  }
  drawnOnce_ = true;
  drawnSinceRest_ = true;
  Render(w, h, true);
  return true;
}

// Reads the framebuffer bound at the time and returns RGBA rows from the top down. GL delivers the
// bottom row first, so output row 0 is taken from row height - 1.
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
