// GLSL for the renderer's passes. Colours are authored in sRGB; lighting runs in linear light.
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
uniform vec4 uColor;
uniform vec4 uSecondary;
uniform float uHasSecondary;
uniform float uGloss;
uniform float uMetallic;
uniform float uEmission;
uniform int uKind;  // 0 other, 1 paper, 2 chocolate, 3 candy, 4 highlight
uniform vec3 uCameraPos;
uniform vec3 uKeyDir;
uniform vec3 uKeyColor;
uniform vec3 uFillDir;
uniform vec3 uFillColor;
uniform vec3 uRimDir;
uniform vec3 uRimColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform sampler2D uShadowMap;
uniform float uShadowOn;
uniform float uShadowTexel;
out vec4 fragColor;

vec3 toLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }

float hash3(vec3 p) {
  p = fract(p * 0.3183099 + 0.1);
  p *= 17.0;
  return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}

float noise3(vec3 x) {
  vec3 i = floor(x);
  vec3 f = fract(x);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(mix(hash3(i), hash3(i + vec3(1, 0, 0)), f.x), mix(hash3(i + vec3(0, 1, 0)), hash3(i + vec3(1, 1, 0)), f.x), f.y),
             mix(mix(hash3(i + vec3(0, 0, 1)), hash3(i + vec3(1, 0, 1)), f.x), mix(hash3(i + vec3(0, 1, 1)), hash3(i + vec3(1, 1, 1)), f.x), f.y),
             f.z);
}

// A soft studio around the scene: a bright window up and to the left, a pale sky, a warm floor.
vec3 environment(vec3 r) {
  float up = clamp(r.y * 0.5 + 0.5, 0.0, 1.0);
  vec3 env = mix(uGroundColor * 0.6, uSkyColor, smoothstep(0.2, 0.9, up));
  float window = smoothstep(0.86, 0.97, dot(r, normalize(vec3(-0.5, 0.6, -0.62))));
  float strip = smoothstep(0.9, 0.99, dot(r, normalize(vec3(0.7, 0.35, -0.6))));
  return env + uKeyColor * window * 2.2 + uFillColor * strip * 0.9;
}

float shadowAt() {
  if (uShadowOn < 0.5) return 1.0;
  vec3 s = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
  float lit = 0.0;
  float bias = 0.0025;
  for (int i = -1; i <= 1; ++i)
    for (int j = -1; j <= 1; ++j) {
      float d = texture(uShadowMap, s.xy + vec2(float(i), float(j)) * uShadowTexel * 1.5).r;
      lit += s.z - bias <= d ? 1.0 : 0.0;
    }
  return lit / 9.0;
}

void main() {
  if (uKind == 4) {
    fragColor = vec4(uColor.rgb * max(uEmission, 1.0), uColor.a);
    return;
  }
  vec3 N = normalize(vNormal);
  vec3 V = normalize(uCameraPos - vWorld);
  vec3 base = uColor.rgb;

  // Chocolates with a second colour carry a drizzle across the front; candies a sprinkle of sugar.
  bool front = vLocalNormal.z < -0.85;
  if (uHasSecondary > 0.5 && front) {
    if (uKind == 2) {
      float wave = sin((vLocal.x * 1.0 + vLocal.y * 0.55) * 34.0 + sin(vLocal.y * 19.0 + vLocal.x * 7.0) * 1.6);
      base = mix(base, uSecondary.rgb, smoothstep(0.72, 0.86, wave));
    } else {
      float dots = step(0.93, hash3(floor(vLocal * 40.0)));
      base = mix(base, uSecondary.rgb, dots);
    }
  }
  vec3 albedo = toLinear(base);

  float gloss = clamp(uGloss, 0.0, 1.0);
  float wrap = 0.15, specStrength = 0.04, exponent = 12.0, reflectStrength = 0.0;
  if (uKind == 1) {
    // Paper: a soft matte look with a faint fibre.
    float fibre = noise3(vLocal * vec3(90.0, 90.0, 90.0)) * 0.6 + noise3(vLocal * vec3(14.0, 40.0, 14.0)) * 0.4;
    albedo *= 0.94 + 0.1 * fibre;
    wrap = 0.35;
    specStrength = 0.05 + 0.1 * gloss;
    exponent = 10.0 + 30.0 * gloss;
    reflectStrength = 0.06 * gloss;
  } else if (uKind == 2) {
    wrap = 0.2;
    specStrength = 0.15 + 0.45 * gloss;
    exponent = mix(24.0, 110.0, gloss);
    reflectStrength = 0.45 * gloss;
  } else if (uKind == 3) {
    wrap = 0.45;  // light that goes a little way into the sugar
    specStrength = 0.3 + 0.8 * gloss;
    exponent = mix(40.0, 260.0, gloss);
    reflectStrength = 0.7 * gloss;
  } else {
    specStrength = 0.05 + 0.4 * gloss;
    exponent = mix(10.0, 120.0, gloss);
    reflectStrength = 0.3 * gloss;
  }

  float shadow = shadowAt();
  float nk = dot(N, uKeyDir);
  float keyDiffuse = max((nk + wrap) / (1.0 + wrap), 0.0);
  float fillDiffuse = max((dot(N, uFillDir) + 0.5) / 1.5, 0.0);
  float hemi = N.y * 0.5 + 0.5;
  vec3 ambient = mix(uGroundColor, uSkyColor, hemi) * 0.55;
  // Faces turned towards the floor of a box sit deeper: a touch of occlusion from the normal.
  float cavity = 0.8 + 0.2 * clamp(-N.z, 0.0, 1.0);
  vec3 diffuse = uKeyColor * keyDiffuse * mix(0.5, 1.0, shadow) + uFillColor * fillDiffuse + ambient * cavity;

  vec3 H = normalize(uKeyDir + V);
  vec3 Hf = normalize(uFillDir + V);
  float norm = (exponent + 8.0) / 25.0;
  float spec = pow(max(dot(N, H), 0.0), exponent) * norm * shadow * step(0.0, nk);
  float specFill = pow(max(dot(N, Hf), 0.0), exponent) * norm * 0.35;
  vec3 specTint = mix(vec3(1.0), albedo * 1.4, uMetallic);
  vec3 specular = (uKeyColor * spec + uFillColor * specFill) * specStrength * specTint;

  float fresnel = pow(1.0 - max(dot(N, V), 0.0), 5.0);
  float f0 = mix(0.04, 0.9, uMetallic);
  vec3 reflection = environment(reflect(-V, N)) * (f0 + (1.0 - f0) * fresnel) * reflectStrength * specTint;

  float rimTerm = pow(1.0 - max(dot(N, V), 0.0), 3.0) * max(dot(N, uRimDir) * 0.5 + 0.5, 0.0);
  vec3 rim = uRimColor * rimTerm * (uKind == 1 ? 0.25 : 0.6);

  vec3 color = albedo * diffuse * (1.0 - 0.85 * uMetallic) + specular + reflection + rim + albedo * uEmission;
  color = color / (1.0 + 0.12 * color);  // a soft shoulder instead of a hard clip
  fragColor = vec4(pow(color, vec3(1.0 / 2.2)), uColor.a);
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
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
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
