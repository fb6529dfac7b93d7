// The GLSL sources of every pass, written once for GL 3.3 core and GLES 3.0 (the version line is added).
#pragma once

namespace vt::shaders {

// Lit meshes of kinds paper (built with MATTE), chocolate, candy and any other; PATTERN picks a surface
// decoration (see the source).
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Flat rectangles: unlit highlights and soft shadows.
extern const char* const kFlatVertex;
extern const char* const kFlatFragment;
// The gradient behind the scene.
extern const char* const kBackgroundVertex;
extern const char* const kBackgroundFragment;
// Camera-facing particle sprites.
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
// The still scene kept while something moves: its colour and depth put back, pixel for pixel, by one
// full-screen triangle (scissored to what is redrawn).
extern const char* const kKeptVertex;
extern const char* const kKeptFragment;
// Interface quads: images (RGBA textures) and text (coverage atlases), in screen pixels.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace vt::shaders
