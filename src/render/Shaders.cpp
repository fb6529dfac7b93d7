// GLSL for the renderer's passes. Colours are authored in sRGB; lighting runs in linear light (a gamma of
// 2, squared in and square-rooted out, which is cheap on software rasterisers).
#include "render/Shaders.h"

namespace vt::shaders {

const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
out vec3 vLocalNormal;
out vec4 vShadow;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vLocal = aPosition;
  vLocalNormal = aNormal;
  vShadow = uShadowMatrix * world;
  gl_Position = uViewProj * world;
}
)";

const char* const kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec3 vLocalNormal;
in vec4 vShadow;
// Per material (worked out once on the CPU, so the shader has no per-kind branches).
uniform vec4 uColor;       // as authored (sRGB), for the unlit highlight
uniform vec3 uAlbedo;      // linear
uniform vec3 uSecondary;   // linear
uniform int uPattern;      // 0 none, 1 chocolate drizzle, 2 sugar sprinkle, 3 paper grain
uniform int uUnlit;
uniform float uWrap;
uniform float uSpecStrength;
uniform float uExponent;
uniform float uReflect;
uniform float uRimStrength;
uniform float uMetallic;
uniform float uEmission;
// The scene.
uniform vec3 uCameraPos;
uniform vec3 uKeyDir;
uniform vec3 uKeyColor;
uniform vec3 uFillDir;
uniform vec3 uFillColor;
uniform vec3 uRimDir;
uniform vec3 uRimColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowOn;
out vec4 fragColor;

// A soft studio around the scene: a bright window up and to the left, a pale sky, a warm floor.
vec3 environment(vec3 r) {
  vec3 env = mix(uGroundColor * 0.6, uSkyColor, clamp(r.y * 0.7 + 0.5, 0.0, 1.0));
  float window = smoothstep(0.86, 0.97, dot(r, vec3(-0.5196, 0.6235, -0.5843)));
  return env + uKeyColor * (window * 2.2);
}

void main() {
  if (uUnlit == 1) {
    fragColor = vec4(uColor.rgb * max(uEmission, 1.0), uColor.a);
    return;
  }
  vec3 N = normalize(vNormal);
  vec3 V = normalize(uCameraPos - vWorld);
  vec3 albedo = uAlbedo;
  if (uPattern != 0) {
    if (uPattern == 3) {
      // Paper: a faint fibre grain.
      float g = fract(sin(dot(floor(vLocal * 140.0), vec3(12.9898, 78.233, 37.719))) * 43758.5453);
      albedo *= 0.96 + 0.07 * g;
    } else if (vLocalNormal.z < -0.85) {
      float m;
      if (uPattern == 1) {  // a drizzle across a chocolate's front
        float wave = sin((vLocal.x + vLocal.y * 0.55) * 34.0 + sin(vLocal.y * 19.0 + vLocal.x * 7.0) * 1.6);
        m = smoothstep(0.72, 0.86, wave);
      } else {  // sugar on a candy
        m = step(0.93, fract(sin(dot(floor(vLocal * 40.0), vec3(12.9898, 78.233, 37.719))) * 43758.5453));
      }
      albedo = mix(albedo, uSecondary, m);
    }
  }

  float shadow = 1.0;
  if (uShadowOn > 0.5) shadow = texture(uShadowMap, vShadow.xyz / vShadow.w * 0.5 + 0.5 - vec3(0.0, 0.0, 0.002));
  float nk = dot(N, uKeyDir);
  float keyDiffuse = max((nk + uWrap) / (1.0 + uWrap), 0.0);
  float fillDiffuse = max(dot(N, uFillDir) * 0.67 + 0.33, 0.0);
  // Faces turned towards the floor of a box sit deeper: a touch of occlusion from the normal.
  vec3 ambient = mix(uGroundColor, uSkyColor, N.y * 0.5 + 0.5) * (0.44 + 0.11 * clamp(-N.z, 0.0, 1.0));
  vec3 diffuse = uKeyColor * (keyDiffuse * (0.5 + 0.5 * shadow)) + uFillColor * fillDiffuse + ambient;

  vec3 color = albedo * diffuse * (1.0 - 0.85 * uMetallic) + albedo * uEmission;
  if (uPattern != 3) {  // paper stays matte: no highlight, reflection or rim to work out
    vec3 H = normalize(uKeyDir + V);
    float spec = exp2(uExponent * log2(max(dot(N, H), 1e-4))) * ((uExponent + 8.0) / 25.0) * shadow;
    vec3 specTint = mix(vec3(1.0), albedo * 1.4, uMetallic);
    float nv = 1.0 - max(dot(N, V), 0.0);
    float nv2 = nv * nv;
    float f0 = mix(0.04, 0.9, uMetallic);
    vec3 reflection = environment(reflect(-V, N)) * ((f0 + (1.0 - f0) * nv2 * nv2 * nv) * uReflect);
    vec3 rim = uRimColor * (nv2 * nv * max(dot(N, uRimDir) * 0.5 + 0.5, 0.0) * uRimStrength);
    color += (uKeyColor * (spec * uSpecStrength) + reflection) * specTint + rim;
  }
  color = color / (1.0 + 0.12 * color);  // a soft shoulder instead of a hard clip
  fragColor = vec4(sqrt(color), uColor.a);
}
)";

const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPosition, 1.0); }
)";

const char* const kShadowFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

const char* const kBackgroundVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);  // on the far plane: drawn only where no mesh is
}
)";

const char* const kBackgroundFragment = R"(
in vec2 vUv;
uniform vec3 uTop;
uniform vec3 uBottom;
uniform vec3 uGlow;
uniform vec2 uGlowCentre;
uniform float uAspect;
out vec4 fragColor;
float hash2(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453); }
void main() {
  float t = smoothstep(0.0, 1.0, vUv.y);
  vec3 c = mix(uBottom, uTop, t);
  vec2 d = (vUv - uGlowCentre) * vec2(uAspect, 1.0);
  c = mix(c, uGlow, 0.5 * exp(-dot(d, d) * 3.0));
  vec2 e = vUv - 0.5;
  c *= 1.0 - 0.18 * dot(e, e) * 2.0;
  c += (hash2(gl_FragCoord.xy) - 0.5) / 255.0;  // breaks up banding
  fragColor = vec4(c, 1.0);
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
