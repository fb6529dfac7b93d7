// GLSL for the renderer's passes. Colours are authored in sRGB; lighting runs in linear light (a gamma of
// 2, squared in and square-rooted out, which is cheap on software rasterisers). Every pixel's work is kept
// small: software rasterisers spend most of a frame in the fragment shaders.
#include "render/Shaders.h"

namespace vt::shaders {

// The lighting that changes slowly over a surface is worked out per vertex: the diffuse key, fill and
// ambient light and, on glossy kinds, the studio's reflection and the rim. Only the key light's highlight
// is worked out per pixel, and only on glossy kinds (MATTE is defined for paper); VERTEX_HIGHLIGHT works it
// out per vertex too, for see-through meshes on a software rasteriser: faint under their opacity, it is
// not worth two varyings and a power per pixel there; a chocolate's drizzle there takes its phases per
// vertex and a quicker sine, and a plain kind (one albedo all over) its whole colour per vertex, which
// interpolates to the same colour as the light and the albedo apart, in one varying.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aKeyLight;  // 0 where a box's walls hide the key light, by quarter turn
uniform vec4 uQuarterTurn;  // picks the mesh's quarter turn in the world out of aKeyLight
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec3 uKeyDir;
uniform vec3 uKeyColor;
uniform vec3 uFillDir;
uniform vec3 uFillColor;
uniform vec3 uRimDir;
uniform vec3 uRimColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec3 uAlbedo;  // linear
uniform float uWrap;
uniform float uReflect;
uniform float uRimStrength;
uniform float uMetallic;
uniform float uEmission;
#if PATTERN == 0 && defined(VERTEX_HIGHLIGHT)
#define VERTEX_COLOR 1  // the albedo is the same all over: the whole colour per vertex
#endif
out vec3 vLight;  // times the albedo in the fragment (the colour itself with VERTEX_COLOR)
// xyz: the point in the mesh's own space; w: 1 on the front face (towards -z), where a chocolate's
// decoration lies. One varying for both: a software rasteriser sets up and stores each one per triangle.
out vec4 vLocal;
#if !defined(MATTE) && !defined(VERTEX_COLOR)
out vec3 vAdd;  // light that does not take the albedo
#endif
#ifndef MATTE
#ifdef VERTEX_HIGHLIGHT
uniform vec3 uSpecularColor;
uniform float uExponent;
#else
out vec3 vNormal;
out vec3 vHalf;
#endif
#endif

// A soft studio around the scene: a bright window up and to the left, a pale sky, a warm floor.
vec3 environment(vec3 r) {
  vec3 env = mix(uGroundColor * 0.6, uSkyColor, clamp(r.y * 0.7 + 0.5, 0.0, 1.0));
  float window = smoothstep(0.86, 0.97, dot(r, vec3(-0.5196, 0.6235, -0.5843)));
  return env + uKeyColor * (window * 2.2);
}

void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vec3 N = normalize(uNormalMatrix * aNormal);
  vec3 V = normalize(uCameraPos - world.xyz);
  float keyDiffuse = max((dot(N, uKeyDir) + uWrap) / (1.0 + uWrap), 0.0) * (0.7 + 0.3 * dot(aKeyLight, uQuarterTurn));
  float fillDiffuse = max(dot(N, uFillDir) * 0.67 + 0.33, 0.0);
  // Faces turned towards the floor of a box sit deeper: a touch of occlusion from the normal.
  vec3 ambient = mix(uGroundColor, uSkyColor, N.y * 0.5 + 0.5) * (0.44 + 0.11 * clamp(-N.z, 0.0, 1.0));
  vLight = (uKeyColor * keyDiffuse + uFillColor * fillDiffuse + ambient) * (1.0 - 0.85 * uMetallic) +
           vec3(uEmission);
#ifndef MATTE
  float nv = 1.0 - max(dot(N, V), 0.0);
  float nv2 = nv * nv;
  float f0 = mix(0.04, 0.9, uMetallic);
  vec3 tint = mix(vec3(1.0), uAlbedo * 1.4, uMetallic);
  vec3 reflection = environment(reflect(-V, N)) * ((f0 + (1.0 - f0) * nv2 * nv2 * nv) * uReflect);
  vec3 rim = uRimColor * (nv2 * nv * max(dot(N, uRimDir) * 0.5 + 0.5, 0.0) * uRimStrength);
  vec3 add = reflection * tint + rim;
#ifdef VERTEX_HIGHLIGHT
  add += uSpecularColor * min(exp2(uExponent * log2(max(dot(N, normalize(uKeyDir + V)), 1e-4))), 0.05);
#endif
#ifdef VERTEX_COLOR
  vLight = uAlbedo * vLight + add;
#else
  vAdd = add;
#endif
#ifndef VERTEX_HIGHLIGHT
  vNormal = N;
  vHalf = uKeyDir + V;
#endif
#endif
#if PATTERN == 1 && defined(VERTEX_HIGHLIGHT)
  // In place of the point, the drizzle's two phases: linear in it, as exact per vertex as per pixel.
  vLocal = vec4((aPosition.x + aPosition.y * 0.55) * 34.0, aPosition.y * 19.0 + aPosition.x * 7.0, 0.0,
                aNormal.z < -0.85 ? 1.0 : 0.0);
#else
  vLocal = vec4(aPosition, aNormal.z < -0.85 ? 1.0 : 0.0);
#endif
  gl_Position = uViewProj * world;
}
)";

// PATTERN 1: a chocolate drizzle, 2: sugar on a candy, 3: paper grain; none otherwise.
const char* const kMeshFragment = R"(
#if PATTERN == 0 && defined(VERTEX_HIGHLIGHT)
#define VERTEX_COLOR 1  // as in the vertex stage
#endif
in vec3 vLight;
in vec4 vLocal;
#if !defined(MATTE) && !defined(VERTEX_COLOR)
in vec3 vAdd;
#endif
#ifndef MATTE
#ifndef VERTEX_HIGHLIGHT
#define PIXEL_HIGHLIGHT 1
in vec3 vNormal;
in vec3 vHalf;
uniform vec3 uSpecularColor;  // the key light's highlight, its strength and tint worked out once
uniform float uExponent;
#endif
#endif
uniform vec3 uAlbedo;     // linear
uniform vec3 uSecondary;  // linear
uniform float uAlpha;
out vec4 fragColor;

// A cheap integer hash of a grid cell: 0..1.
float cellNoise(vec3 p) {
  uvec3 q = uvec3(ivec3(floor(p)) + 4096);
  uint n = (q.x * 1597334673u) ^ (q.y * 3812015801u) ^ (q.z * 2798796415u);
  n = (n ^ (n >> 15)) * 2246822519u;
  return float(n >> 24) * (1.0 / 255.0);
}

// sin within a thousandth, in a few multiplies: a parabola over each half turn, then a correction.
float quickSin(float a) {
  float t = a * 0.15915494;
  t -= floor(t + 0.5);  // -0.5 .. 0.5 of a turn
  float y = t * (8.0 - 16.0 * abs(t));
  return y * (0.775 + 0.225 * abs(y));
}

void main() {
  vec3 albedo = uAlbedo;
#if PATTERN == 3
  albedo *= 0.96 + 0.07 * cellNoise(vLocal.xyz * 140.0);
#elif PATTERN == 1 && defined(VERTEX_HIGHLIGHT)
  float wave = quickSin(vLocal.x + quickSin(vLocal.y) * 1.6);
  albedo = mix(albedo, uSecondary, smoothstep(0.72, 0.86, wave) * step(0.5, vLocal.w));
#elif PATTERN == 1
  float wave = sin((vLocal.x + vLocal.y * 0.55) * 34.0 + sin(vLocal.y * 19.0 + vLocal.x * 7.0) * 1.6);
  albedo = mix(albedo, uSecondary, smoothstep(0.72, 0.86, wave) * step(0.5, vLocal.w));
#elif PATTERN == 2
  albedo = mix(albedo, uSecondary, step(0.93, cellNoise(vLocal.xyz * 40.0)) * step(0.5, vLocal.w));
#endif
#ifdef VERTEX_COLOR
  vec3 color = vLight;
#else
  vec3 color = albedo * vLight;
#endif
#if !defined(MATTE) && !defined(VERTEX_COLOR)
  color += vAdd;
#endif
#ifdef PIXEL_HIGHLIGHT
  float nh = max(dot(normalize(vNormal), normalize(vHalf)), 1e-4);
  // The peak is held below white: only the corner spheres of a bevel meet the light's half-way direction
  // exactly, and there a full peak left a white dot at the top-left of every brick.
  color += uSpecularColor * min(exp2(uExponent * log2(nh)), 0.05);
#endif
  color = color / (1.0 + 0.12 * color);  // a soft shoulder instead of a hard clip
  fragColor = vec4(sqrt(color), uAlpha);
}
)";

// Flat colour: the unlit highlights (a full rectangle in uColor, at its strength's opacity) and the soft
// shadows (a rectangle whose edge fades over its soft width; uColor is what it multiplies by at its
// darkest, reached at strength 1).
const char* const kFlatVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aRect;  // the point in the rectangle's own frame, from its centre
layout(location = 2) in vec2 aHalf;  // the rectangle's half size
layout(location = 3) in float aSoft;
layout(location = 4) in float aStrength;  // how far towards uColor at its darkest (a highlight's alpha)
uniform mat4 uViewProj;
uniform mat4 uModel;
// A software rasteriser compiles a triangle set-up routine for each kind of interpolated input a fragment
// stage reads (how many components, flat or smooth, gl_FragCoord or not), afresh each start: the same
// over a rectangle, these go smooth, six components as the paper's mesh program reads, so the first
// frame's shadows and paper share one.
out vec4 vRect;  // xy: the point, zw: the half size
out vec2 vSoft;  // x: the soft edge, y: the strength
void main() {
  vRect = vec4(aRect, aHalf);
  vSoft = vec2(aSoft, aStrength);
  gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0));
}
)";

const char* const kFlatFragment = R"(
in vec4 vRect;
in vec2 vSoft;
uniform vec3 uColor;
out vec4 fragColor;
void main() {
  if (vSoft.x <= 0.0) {  // a highlight, alpha-blended
    fragColor = vec4(uColor, vSoft.y);
    return;
  }
  vec2 q = abs(vRect.xy) - vRect.zw;
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0);
  float a = 1.0 - smoothstep(-vSoft.x, vSoft.x, d);
  // A shadow multiplies what lies under it, so a surface keeps its hue in the shade.
  fragColor = vec4(mix(vec3(1.0), uColor, vSoft.y * a * a), 1.0);
}
)";

// The backdrop: a grid of vertices carrying the gradient, glow and vignette (smooth enough that
// interpolating between them shows nothing), so each pixel only takes its colour and a dither.
const char* const kBackgroundVertex = R"(
uniform vec3 uTop;
uniform vec3 uBottom;
uniform vec3 uGlow;
uniform vec2 uGlowCentre;
uniform float uAspect;
uniform int uColumns;
uniform vec2 uSize;  // the viewport's, in pixels
// Six components, as the paper's and the shadows' programs read (see kFlatVertex): the glow's colour is
// added per pixel, and the dither takes the pixel from here (gl_FragCoord is another kind of input).
out vec4 vColor;  // rgb: the gradient less the glow's share; a: the glow's share
out vec2 vPixel;
void main() {
  int cell = gl_VertexID / 6, corner = gl_VertexID % 6;
  int dx = (corner == 1 || corner == 2 || corner == 4) ? 1 : 0;
  int dy = (corner == 2 || corner == 4 || corner == 5) ? 1 : 0;
  int rows = uColumns * 2;
  vec2 p = vec2(float(cell % uColumns + dx) / float(uColumns), float(cell / uColumns + dy) / float(rows));
  vec3 c = mix(uBottom, uTop, smoothstep(0.0, 1.0, p.y));
  vec2 d = (p - uGlowCentre) * vec2(uAspect, 1.0);
  float glow = 0.5 * exp(-dot(d, d) * 3.0);
  vec2 e = p - 0.5;
  float vignette = 1.0 - 0.18 * dot(e, e) * 2.0;
  vColor = vec4(c * ((1.0 - glow) * vignette), glow * vignette);
  vPixel = p * uSize;
  gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);  // on the far plane: drawn only where no mesh is
}
)";

const char* const kBackgroundFragment = R"(
uniform vec3 uGlow;
in vec4 vColor;
in vec2 vPixel;
out vec4 fragColor;
void main() {
  // A 2 x 2 ordered dither of half a step breaks up banding.
  ivec2 p = ivec2(vPixel) & 1;
  float d = (float(p.x * 2 + (p.x ^ p.y)) - 1.5) * (0.5 / 255.0);
  fragColor = vec4(vColor.rgb + uGlow * vColor.a + d, 1.0);
}
)";

const char* const kParticleVertex = R"(
layout(location = 0) in vec3 aCentre;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in float aSize;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vec3 p = aCentre + (uRight * aCorner.x + uUp * aCorner.y) * aSize;
  vCorner = aCorner * 2.0;
  vColor = aColor;
  gl_Position = uViewProj * vec4(p, 1.0);
}
)";

const char* const kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float r = length(vCorner);
  float a = smoothstep(1.0, 0.55, r);
  float core = smoothstep(0.5, 0.0, r);
  vec3 c = mix(vColor.rgb, vec3(1.0), core * 0.5);
  fragColor = vec4(c, vColor.a * a);
}
)";

const char* const kKeptVertex = R"(
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kKeptFragment = R"(
uniform sampler2D uColor;
uniform highp sampler2D uDepth;
out vec4 fragColor;
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  fragColor = texelFetch(uColor, p, 0);
  gl_FragDepth = texelFetch(uDepth, p, 0).r;
}
)";

const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uCoverage;  // 1: the texture's red channel is coverage (text)
out vec4 fragColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  if (uCoverage == 1) t = vec4(1.0, 1.0, 1.0, t.r);
  vec4 c = t * vColor;
  fragColor = vec4(c.rgb * c.a, c.a);  // premultiplied
}
)";

}  // namespace vt::shaders
