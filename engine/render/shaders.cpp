#include "engine/render/shaders.h"

namespace mw::shaders {

// Every fragment shader works in full (highp) floats: GL ES 3 devices all have them in
// fragment shaders, and on the software GL driver the same lit frame in mediump cost
// twice as much (it was measured: a toon-lit head 12.7 ms in mediump, 5.1 ms in highp).

const char* const kMeshVs = R"(#version 300 es
layout(location=0) in vec3 aPos;
layout(location=1) in vec3 aNormal;
layout(location=2) in vec2 aUv;
layout(location=3) in vec4 aColor;
uniform mat4 uMVP;
uniform mat4 uModel;
uniform mat3 uNormalMat;
out vec3 vN;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
  vWorld = (uModel * vec4(aPos, 1.0)).xyz;
  vN = uNormalMat * aNormal;
  vUv = aUv;
  vColor = aColor;
  gl_Position = uMVP * vec4(aPos, 1.0);
}
)";

// Friendly cartoon light: a key light from the camera's upper left in two soft steps,
// a dim fill from the right, a rim around the silhouette and a small specular dot. The
// dot products are taken per vertex (a head has plenty) and stepped per pixel, which
// keeps the fragment work near that of an unlit surface.
const char* const kToonVs = R"(#version 300 es
layout(location=0) in vec3 aPos;
layout(location=1) in vec3 aNormal;
layout(location=2) in vec2 aUv;
layout(location=3) in vec4 aColor;
uniform mat4 uMVP;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform vec3 uKeyDir;
uniform vec3 uFillDir;
uniform vec3 uViewPos;
out vec4 vLight;  // key, fill, facing (n.v), half-vector
out vec2 vUv;
out vec4 vColor;
void main() {
  vec3 w = (uModel * vec4(aPos, 1.0)).xyz;
  vec3 n = normalize(uNormalMat * aNormal);
  vec3 v = normalize(uViewPos - w);
  vLight = vec4(dot(n, uKeyDir), dot(n, uFillDir), dot(n, v), dot(n, normalize(uKeyDir + v)));
  vUv = aUv;
  vColor = aColor;
  gl_Position = uMVP * vec4(aPos, 1.0);
}
)";

const char* const kToonFs = R"(#version 300 es
precision highp float;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform float uGlow;
in vec4 vLight;
in vec2 vUv;
in vec4 vColor;
out vec4 o;
void main() {
  vec4 base = vColor * uColor * texture(uTex, vUv);
  vec4 l = gl_FrontFacing ? vLight : -vLight;
  float toon = smoothstep(-0.04, 0.04, l.x) * 0.45 + smoothstep(0.46, 0.54, l.x) * 0.17;
  float light = 0.42 + toon + max(l.y, 0.0) * 0.18;
  float specular = smoothstep(0.985, 0.995, l.w) * 0.10;
  float rim = smoothstep(0.55, 0.95, 1.0 - max(l.z, 0.0)) * (0.20 + uGlow);
  vec3 c = base.rgb * light + vec3(specular) + rim * mix(vec3(1.0), base.rgb, 0.5);
  o = vec4(min(c, vec3(1.0)), base.a);
}
)";

const char* const kUnlitFs = R"(#version 300 es
precision highp float;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform float uOpaque;
in vec3 vN;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
out vec4 o;
void main() {
  vec4 c = vColor * uColor * texture(uTex, vUv);
  o = vec4(c.rgb, mix(c.a, 1.0, uOpaque));
}
)";

// Skybox: a soft vertical gradient drawn as one full-screen triangle.
const char* const kSkyVs = R"(#version 300 es
out float vY;
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  vY = p.y * 0.5 + 0.5;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";
const char* const kSkyFs = R"(#version 300 es
precision highp float;
in float vY;
out vec4 o;
void main() {
  vec3 bottom = vec3(0.93, 0.96, 1.0), top = vec3(0.52, 0.76, 0.98);
  o = vec4(mix(bottom, top, clamp(vY, 0.0, 1.0)), 1.0);
}
)";

const char* const kUiVs = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProj * vec4(aPos, 0.0, 1.0);
}
)";
const char* const kUiFs = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uAlphaOnly;
out vec4 outColor;
void main() {
  vec4 t = texture(uTex, vUv);
  if (uAlphaOnly == 1) t = vec4(1.0, 1.0, 1.0, t.r);
  outColor = vColor * t;
}
)";
}  // namespace mw::shaders
