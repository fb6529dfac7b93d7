// The renderer behind Renderer: lit meshes, the background, soft shadows, see-through meshes, particles,
// then the interface, drawn into a picture of its own where only what changed is redrawn; while a few
// meshes move over a still scene, that scene is kept and put back under them.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/math/CameraMath.h"
#include "platform/math/Matrix4.h"
#include "platform/math/Vector.h"
#include "render/Damage.h"
#include "render/KeptStill.h"
#include "render/MeshCache.h"
#include "render/Renderer.h"
#include "render/SceneLights.h"
#include "render/Shader.h"

namespace vt {

class FlatPass;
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
  void SetTargetKeepsContent(bool keeps) override;
  void TargetLost() override {
    damage_.Invalidate();
    targetDepthStill_ = false;
  }
  std::vector<PixelRect> ChangedRects() const override { return damage_.Rects(); }
  bool Software() const override { return software_; }
  int FramesOverKeptScene() const override { return framesOverKept_; }

 private:
  struct MeshItem {
    const void* key;  // who draws it, the same from frame to frame
    const GpuMesh* mesh;
    const std::vector<const Material*>* materials;
    Mat4 model;
    bool castShadows;
    PixelRect pixels{};         // what it and its shadow cover on screen
    PixelRect meshPixels{};     // what it alone covers
    uint64_t look = 0;          // of how it is drawn, from frame to frame
    float farZ = 0;             // the farthest z of its box in the world (+z is away from the viewer); set
                                // only on what moves, when the frame is planned
    float nearW = 0, farW = 0;  // the nearest and farthest view depth (clip w) of its box; set only when
                                // a software rasteriser draws see-through meshes
    bool solid = false;         // it draws something opaque: the kept still scene holds it
    bool moving = false;        // drawn over the kept still scene each frame, not into it
  };
  // What a frame draws: everything; the still scene first, kept, then what moves over it; or what moves
  // over the still scene put back from the kept picture.
  enum class Pass { kWhole, kKeep, kOnKept };
  // The opaque meshes a pass draws: all, the still ones, or only those that move.
  enum class Layer { kAll, kStill, kMoving };
  // A build of the mesh program for one kind of surface, and its uniforms.
  struct MeshProgram {
    MeshProgram(const char* programName, const char* programDefines)
        : name(programName), defines(programDefines) {}
    Shader shader;
    GLint model = -1, normal = -1, quarterTurn = -1, albedo = -1, secondary = -1, alpha = -1,
          specularColor = -1, exponent = -1, wrap = -1, reflect = -1, rim = -1, metallic = -1, emission = -1;
    const char* name;
    const char* defines;
    bool built = false, failed = false;
    bool sceneSet = false;  // this frame's camera and lights are set
    bool Build(std::string* error);
  };
  struct Gradient {
    Vec3 top, bottom, glow;
  };
  struct ShadowRect {  // in the world, on the plane z = depth, hidden inside the hole by its caster
    Vec2 lo, hi;
    float depth, soft;
    Vec2 holeLo, holeHi;
    size_t item;       // its caster, in items_
    PixelRect pixels;  // on screen
  };

  // Gathers what the frame shows and works out what changed since the last frame drawn.
  void Prepare(const Scene& scene, int w, int h);
  // Redraws the damaged rectangles into the picture kept (then put whole into the target), or into the
  // target itself when it keeps its content or is multisampled.
  // mayKeep: it may keep the still scene and draw over it (a frame of DrawIfChanged).
  void Render(int w, int h, bool mayKeep);
  void Collect(const GameObject& object);
  // The picture kept between frames, of that size; false when it cannot be had.
  bool EnsurePicture(int w, int h);
  // Lets a software rasteriser free what it holds of the last frame drawn, once the picture holds still.
  void LetGoOfLastFrame();
  Gradient TargetGradient(Vec4 cameraBackground) const;
  // clearsDepth: drawn first, it also lays the far depth (in place of a clear).
  void DrawBackground(const Gradient& g, int w, int h, bool clearsDepth, bool depthTest = true);
  // The soft shadows of everything that casts one, on the plane its back rests on; each item's pixels
  // take in its shadow's.
  void GatherShadows(int w, int h);
  // Hands this frame's shadows to the flat pass: the still ones, then those of what moves.
  void QueueShadows();
  // Notes which solid meshes changed since the frame before and whether one went.
  void TrackSolid();
  // Chooses how this frame is drawn, from what changed since the last one; sets the items' moving.
  Pass Plan(bool singleSampled);
  // Whether everything that moves lies in front of every still shadow it covers: only then may a
  // still shadow be kept under it (it could not darken it).
  bool MovingInFrontOfStillShadows() const;
  // Draws the kept still scene, whole, into the bound framebuffer, keeps it, and draws what moves.
  void DrawAndKeepStill(GLuint target, int w, int h);
  // Everything over the opaque meshes in clip: the shadows from the first vertex on, the see-through
  // meshes, particles and the interface.
  void DrawOverOpaque(const PixelRect& clip, size_t firstShadow);
  MeshProgram& ProgramFor(const Material& m);
  void UseProgram(MeshProgram& program, const Mat4& viewProj, Vec3 cameraPos);
  // Opaque slots (nearest first), or else the see-through ones gathered by the opaque pass (farthest
  // first); only items that reach into clip.
  void DrawMeshes(const Mat4& viewProj, Vec3 cameraPos, bool opaque, const PixelRect& clip,
                  Layer layer = Layer::kAll);

  Resources& resources_;
  MeshCache meshes_;
  // Paper (matte, its grain), and glossy kinds: plain, a chocolate's drizzle, a candy's sugar.
  // The decorated ones are built when first drawn: a level may show none.
  MeshProgram matte_{"paper", "#define MATTE 1\n#define PATTERN 3\n"};
  MeshProgram glossy_{"glossy", "#define PATTERN 0\n"};
  MeshProgram drizzle_{"drizzle", "#define PATTERN 1\n"};
  MeshProgram sugar_{"sugar", "#define PATTERN 2\n"};
  // The glossy kinds see-through (a held piece) on a software rasteriser: the highlight per vertex.
  MeshProgram glossyThrough_{"glossy see-through", "#define PATTERN 0\n#define VERTEX_HIGHLIGHT 1\n"};
  MeshProgram drizzleThrough_{"drizzle see-through", "#define PATTERN 1\n#define VERTEX_HIGHLIGHT 1\n"};
  MeshProgram sugarThrough_{"sugar see-through", "#define PATTERN 2\n#define VERTEX_HIGHLIGHT 1\n"};
  Shader backgroundShader_;
  std::unique_ptr<FlatPass> flat_;
  std::unique_ptr<ParticlePass> particles_;
  std::unique_ptr<UiRenderer> ui_;
  GLuint emptyVao_ = 0;
  SceneLights lights_;
  Gradient gradient_{};
  bool haveGradient_ = false;

  // The picture kept between frames (multisampled on a GPU; not on software rasterisers, where it
  // would cost several times the frame), put into a target that is not multisampled itself (a window).
  // A multisampled target (an offscreen screenshot) is drawn into directly, whole every frame; a target
  // that keeps its content is drawn into directly, where it changed.
  bool targetKeepsContent_ = false;
  int samples_ = 0;
  bool software_ = false;
  GLuint pictureFbo_ = 0, pictureColor_ = 0, pictureDepth_ = 0;
  int pictureWidth_ = 0, pictureHeight_ = 0;
  bool pictureRefused_ = false;
  bool drawnOnce_ = false;
  // A software rasteriser keeps the last frame's triangles, binned to the screen's tiles (megabytes for a
  // whole frame), until it starts on another frame: one of a single pixel, cleared into a target of its
  // own once the picture holds still, lets them go.
  GLuint restFbo_ = 0, restColor_ = 0;
  bool drawnSinceRest_ = false;

  Damage damage_;
  uint64_t sceneLook_ = 0;
  // The still scene kept while something moves, and what tells when to keep one: the looks of the
  // solid meshes in the last frame and which of them changed in it.
  KeptStill kept_;
  std::vector<std::pair<const void*, uint64_t>> solidLooks_, solidLooksNow_;  // sorted by key
  std::vector<const void*> changed_, changedBefore_;
  bool solidGone_ = false;
  // The depth in the target is the kept still scene's everywhere (nothing solid that moves was drawn
  // there since it was kept): putting the still scene back then only copies its colour.
  bool targetDepthStill_ = false;
  int framesOverKept_ = 0;
  size_t stillShadowVertices_ = 0;
  class Camera* camera_ = nullptr;
  CameraPose pose_;
  Mat4 viewProj_ = Mat4::Identity();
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
  std::vector<ShadowRect> shadowRects_;  // this frame's shadows
};

}  // namespace vt
