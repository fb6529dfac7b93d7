// The GLSL sources of every pass, written once for GL 3.3 core and GLES 3.0 (the version line is added).
#pragma once

namespace vt::shaders {

// Lit meshes: kinds paper, chocolate, candy, highlight (unlit, emissive) and any other (plain lit).
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Depth from the key light, for the shadows.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// The full-screen gradient behind the scene.
extern const char* const kBackgroundVertex;
extern const char* const kBackgroundFragment;
// Camera-facing particle sprites.
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
// Interface quads: images (RGBA textures) and text (coverage atlases), in screen pixels.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace vt::shaders
