// Renderer: mesh upload cache, shaders, per-camera draw lists (opaque front to back by
// state, transparent back to front), particles, render targets and read-back.
#include "engine/render/renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/drawable.h"
#include "engine/render/gl_util.h"
#include "engine/render/material.h"
#include "engine/core/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture.h"
#include "engine/core/ray.h"
#include "platform/platform.h"

namespace mw {

namespace {

constexpr int kFallbackW = 1080, kFallbackH = 1920;
constexpr GLuint64 kFrameWaitNs = 2'000'000'000;  // a stuck GPU delays a frame, never hangs it

struct Vertex {
  float pos[3];
  float nrm[3];
  float uv[2];
  uint8_t col[4];
};
static_assert(sizeof(Vertex) == 36);

uint8_t toByte(float v) { return uint8_t(std::lround(clampf(v, 0, 1) * 255.0f)); }

const char* kMeshVs = R"(#version 300 es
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
const char* kToonVs = R"(#version 300 es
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

const char* kToonFs = R"(#version 300 es
precision mediump float;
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

const char* kUnlitFs = R"(#version 300 es
precision mediump float;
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
const char* kSkyVs = R"(#version 300 es
out float vY;
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  vY = p.y * 0.5 + 0.5;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";
const char* kSkyFs = R"(#version 300 es
precision mediump float;
in float vY;
out vec4 o;
void main() {
  vec3 bottom = vec3(0.93, 0.96, 1.0), top = vec3(0.52, 0.76, 0.98);
  o = vec4(mix(bottom, top, clamp(vY, 0.0, 1.0)), 1.0);
}
)";

struct Program {
  GLuint id = 0;
  GLint mvp = -1, model = -1, normalMat = -1, color = -1, tex = -1, keyDir = -1, fillDir = -1,
        viewPos = -1, glow = -1, opaque = -1;
  void locate() {
    mvp = glGetUniformLocation(id, "uMVP");
    model = glGetUniformLocation(id, "uModel");
    normalMat = glGetUniformLocation(id, "uNormalMat");
    color = glGetUniformLocation(id, "uColor");
    tex = glGetUniformLocation(id, "uTex");
    keyDir = glGetUniformLocation(id, "uKeyDir");
    fillDir = glGetUniformLocation(id, "uFillDir");
    viewPos = glGetUniformLocation(id, "uViewPos");
    glow = glGetUniformLocation(id, "uGlow");
    opaque = glGetUniformLocation(id, "uOpaque");
  }
};

struct GpuMesh {
  std::weak_ptr<Mesh> src;
  unsigned version = 0;
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  bool valid = false;
  Vec3 lo{0}, hi{0};  // object-space bounds, for culling
};

// True when the box [lo, hi] under mvp lies wholly outside one side of the view volume.
bool outsideView(const Mat4& mvp, const Vec3& lo, const Vec3& hi) {
  int out[6] = {0, 0, 0, 0, 0, 0};
  for (int k = 0; k < 8; ++k) {
    Vec4 c = mvp * Vec4(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z, 1.0f);
    out[0] += c.x < -c.w;
    out[1] += c.x > c.w;
    out[2] += c.y < -c.w;
    out[3] += c.y > c.w;
    out[4] += c.z < -c.w;
    out[5] += c.z > c.w;
  }
  for (int n : out)
    if (n == 8) return true;
  return false;
}

struct TargetFbo {
  std::weak_ptr<Texture> tex;
  GLuint fbo = 0, depth = 0, color = 0;
  int w = 0, h = 0;
};

struct DrawItem {
  Drawable* owner = nullptr;
  Mesh* mesh = nullptr;
  MeshPtr hold;
  ParticleSystem* particles = nullptr;
  Material* mat = nullptr;
  Mat4 model{1};
  int queue = 0;
  int order = 0;
  float dist = 0;
  size_t seq = 0;
};

void fillVertices(const Mesh& m, std::vector<Vertex>& out) {
  size_t n = m.positions.size();
  out.resize(n);
  bool hasN = m.normals.size() == n, hasUv = m.uvs.size() == n, hasC = m.colors.size() == n;
  for (size_t i = 0; i < n; ++i) {
    Vertex& v = out[i];
    const Vec3& p = m.positions[i];
    v.pos[0] = p.x, v.pos[1] = p.y, v.pos[2] = p.z;
    Vec3 nn = hasN ? m.normals[i] : Vec3(0, 0, -1);
    v.nrm[0] = nn.x, v.nrm[1] = nn.y, v.nrm[2] = nn.z;
    Vec2 uv = hasUv ? m.uvs[i] : Vec2(0);
    v.uv[0] = uv.x, v.uv[1] = uv.y;
    Color c = hasC ? m.colors[i] : Color(1);
    v.col[0] = toByte(c.r), v.col[1] = toByte(c.g), v.col[2] = toByte(c.b), v.col[3] = toByte(c.a);
  }
}

void setupLayout() {
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, pos));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, nrm));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, uv));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), (void*)offsetof(Vertex, col));
}

// A soft round dot: opaque in the middle, fading smoothly to the rim.
Image softDot(int size) {
  Image img(size, size, 0xffffff00u);
  float r = float(size) * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float dx = (float(x) + 0.5f - r) / r, dy = (float(y) + 0.5f - r) / r;
      float d = std::sqrt(dx * dx + dy * dy);
      float a = clampf(1.0f - d, 0.0f, 1.0f);
      a = a * a * (3.0f - 2.0f * a);
      img.at(x, y)[3] = toByte(a);
    }
  return img;
}

}  // namespace

struct Renderer::Impl {
  Program toon, unlit, fallback;
  GLuint skyProgram = 0, emptyVao = 0;
  std::map<const Mesh*, GpuMesh> meshes;
  std::map<const Texture*, TargetFbo> targets;
  GLuint captureFbo = 0, captureColor = 0, captureDepth = 0;
  int captureW = 0, captureH = 0;
  GLuint particleVao = 0, particleVbo = 0, particleIbo = 0;
  size_t particleCapacity = 0;
  std::shared_ptr<Texture> white, dot;
  std::vector<Vertex> scratch;
  std::set<const Mesh*> badMeshes;
  // Set by renderFrame for the camera being drawn: a later camera into the same target
  // clears nothing and so draws over this camera's depth. Other paths keep every clear.
  bool laterCameraKeepsDepth = true;
  // The fence after the last frame's commands. A window's buffer swap holds the CPU back
  // once the GPU falls a frame or two behind; an offscreen surface's swap does nothing, so
  // without this wait a headless run queues frame after frame, and the driver keeps every
  // queued frame's buffer and texture uploads alive (memory then grows without bound).
  GLsync frameFence = nullptr;

  // Waits until the GPU has finished the previous frame (so at most one is in flight).
  void waitForLastFrame() {
    if (!frameFence) return;
    glClientWaitSync(frameFence, GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWaitNs);
    glDeleteSync(frameFence);
    frameFence = nullptr;
  }
  // Marks the end of this frame's commands and hands them to the GPU.
  void endFrame() {
    if (frameFence) glDeleteSync(frameFence);
    frameFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
  }

  // Gathered once per renderFrame (or per on-demand render).
  std::vector<Drawable*> drawables;
  std::vector<ParticleSystem*> emitters;

  void release() {
    if (frameFence) glDeleteSync(frameFence);
    frameFence = nullptr;
    for (auto& [k, g] : meshes) {
      glDeleteVertexArrays(1, &g.vao);
      glDeleteBuffers(1, &g.vbo);
      glDeleteBuffers(1, &g.ibo);
    }
    meshes.clear();
    for (auto& [k, t] : targets) {
      glDeleteFramebuffers(1, &t.fbo);
      glDeleteRenderbuffers(1, &t.depth);
    }
    targets.clear();
    if (captureFbo) {
      glDeleteFramebuffers(1, &captureFbo);
      glDeleteRenderbuffers(1, &captureColor);
      glDeleteRenderbuffers(1, &captureDepth);
    }
    if (particleVao) {
      glDeleteVertexArrays(1, &particleVao);
      glDeleteBuffers(1, &particleVbo);
      glDeleteBuffers(1, &particleIbo);
    }
    if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
    GLuint fb = gl::fallbackProgram();
    for (GLuint p : {toon.id, unlit.id, skyProgram})
      if (p && p != fb) glDeleteProgram(p);
  }

  // Uploads on first use and whenever the mesh's version moved on. Null for bad meshes.
  GpuMesh* upload(const MeshPtr& mp) {
    const Mesh* m = mp.get();
    auto it = meshes.find(m);
    if (it != meshes.end() && it->second.src.lock() != mp) {
      // A new mesh at a freed mesh's address: start over.
      it->second.valid = false;
      it->second.version = 0;
      it->second.src = mp;
    }
    if (it == meshes.end()) {
      GpuMesh g;
      g.src = mp;
      glGenVertexArrays(1, &g.vao);
      glGenBuffers(1, &g.vbo);
      glGenBuffers(1, &g.ibo);
      glBindVertexArray(g.vao);
      glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
      setupLayout();
      glBindVertexArray(0);
      it = meshes.emplace(m, g).first;
    }
    GpuMesh& g = it->second;
    if (g.version == m->version && g.version != 0) return g.valid ? &g : nullptr;
    g.version = m->version;
    size_t nv = m->positions.size();
    bool ok = m->indices.size() % 3 == 0;
    for (uint32_t i : m->indices)
      if (i >= nv) {
        ok = false;
        break;
      }
    if (!ok) {
      if (badMeshes.insert(m).second)
        Log::write("Mesh \"" + m->name + "\" not drawn: its triangles name missing vertices");
      g.valid = false;
      return nullptr;
    }
    g.lo = g.hi = nv ? m->positions[0] : Vec3(0);
    for (const Vec3& p : m->positions) {
      g.lo = glm::min(g.lo, p);
      g.hi = glm::max(g.hi, p);
    }
    fillVertices(*m, scratch);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(scratch.size() * sizeof(Vertex)), scratch.data(),
                 GL_DYNAMIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m->indices.size() * 4), m->indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    g.indexCount = GLsizei(m->indices.size());
    g.valid = true;
    return &g;
  }

  void purge() {
    for (auto it = meshes.begin(); it != meshes.end();) {
      if (it->second.src.expired()) {
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        badMeshes.erase(it->first);
        it = meshes.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = targets.begin(); it != targets.end();) {
      if (it->second.tex.expired()) {
        glDeleteFramebuffers(1, &it->second.fbo);
        glDeleteRenderbuffers(1, &it->second.depth);
        it = targets.erase(it);
      } else {
        ++it;
      }
    }
  }

  void gather(World& w) {
    drawables.clear();
    emitters.clear();
    for (GameObject* o : w.allObjects()) {
      if (!o->activeInHierarchy()) continue;
      for (auto& c : o->components()) {
        if (!c->alive() || !c->enabled()) continue;
        if (auto* d = dynamic_cast<Drawable*>(c.get())) drawables.push_back(d);
        else if (auto* p = dynamic_cast<ParticleSystem*>(c.get())) emitters.push_back(p);
      }
    }
  }
};

Renderer::Renderer(World& w) : world_(w), impl_(std::make_unique<Impl>()) {
  Platform* p = w.platform();
  gl_ = p && p->hasGl() && glGetString(GL_VERSION) != nullptr;
  if (!gl_) return;
  gl::setContextAvailable(true);
  Impl& I = *impl_;
  I.toon.id = gl::compileProgram("Toon", kToonVs, kToonFs);
  I.toon.locate();
  I.unlit.id = gl::compileProgram("Unlit", kMeshVs, kUnlitFs);
  I.unlit.locate();
  I.fallback.id = gl::fallbackProgram();
  I.fallback.locate();
  I.skyProgram = gl::compileProgram("Skybox", kSkyVs, kSkyFs);
  glGenVertexArrays(1, &I.emptyVao);
  I.white = Texture::create(1, 1, 0xffffffffu);
  I.white->name = "white";
  I.dot = Texture::fromImage(softDot(64));
  I.dot->name = "soft particle";
  glGenVertexArrays(1, &I.particleVao);
  glGenBuffers(1, &I.particleVbo);
  glGenBuffers(1, &I.particleIbo);
  glBindVertexArray(I.particleVao);
  glBindBuffer(GL_ARRAY_BUFFER, I.particleVbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, I.particleIbo);
  setupLayout();
  glBindVertexArray(0);
  gl::checkError("renderer start");
}

Renderer::~Renderer() {
  if (gl_ && gl::contextAvailable()) impl_->release();
}

int Renderer::screenWidth() const {
  Platform* p = world_.platform();
  return std::max(1, p ? p->screenWidth() : kFallbackW);
}
int Renderer::screenHeight() const {
  Platform* p = world_.platform();
  return std::max(1, p ? p->screenHeight() : kFallbackH);
}

int Renderer::addOverlay(std::function<void(Camera&)> fn) {
  int id = nextOverlay_++;
  overlays_.emplace_back(id, std::move(fn));
  return id;
}

void Renderer::removeOverlay(int id) {
  std::erase_if(overlays_, [id](const auto& o) { return o.first == id; });
}

std::shared_ptr<Texture> Renderer::createRenderTexture(int w, int h) {
  auto t = Texture::create(std::max(1, w), std::max(1, h), 0x000000ffu);
  t->renderTarget_ = true;
  t->name = "render target";
  return t;
}

unsigned Renderer::targetFbo(Texture& tex) {
  Impl& I = *impl_;
  GLuint color = tex.glId();
  auto it = I.targets.find(&tex);
  if (it != I.targets.end() &&
      (it->second.tex.lock().get() != &tex || it->second.color != color ||
       it->second.w != tex.width() || it->second.h != tex.height())) {
    glDeleteFramebuffers(1, &it->second.fbo);
    glDeleteRenderbuffers(1, &it->second.depth);
    I.targets.erase(it);
    it = I.targets.end();
  }
  if (it != I.targets.end()) return it->second.fbo;
  TargetFbo t;
  t.color = color;
  t.w = tex.width();
  t.h = tex.height();
  glGenFramebuffers(1, &t.fbo);
  glGenRenderbuffers(1, &t.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.w, t.h);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log::write("Render target " + std::to_string(t.w) + "x" + std::to_string(t.h) + " is incomplete");
  // Remember who owns it so the frame buffer goes when the texture does (and not before:
  // dropping it every frame would rebuild it each frame and delete attachments the GPU
  // may still be drawing).
  t.tex = tex.weak_from_this();
  I.targets.emplace(&tex, t);
  return t.fbo;
}

void Renderer::renderFrame() {
  drawCalls_ = triangles_ = 0;
  if (!gl_) return;
  Impl& I = *impl_;
  I.waitForLastFrame();
  I.purge();
  I.gather(world_);
  std::vector<Camera*> cams;
  for (GameObject* o : world_.allObjects())
    if (o->activeInHierarchy())
      for (Camera* c : o->getComponents<Camera>())
        if (c->enabled()) cams.push_back(c);
  // Render-texture cameras first so screen cameras can show their pictures.
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) {
    bool ta = bool(a->targetTexture), tb = bool(b->targetTexture);
    if (ta != tb) return ta;
    return a->depth < b->depth;
  });
  if (std::none_of(cams.begin(), cams.end(), [](Camera* c) { return !c->targetTexture; })) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenWidth(), screenHeight());
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (size_t i = 0; i < cams.size(); ++i) {
    Camera* c = cams[i];
    I.laterCameraKeepsDepth = false;
    for (size_t j = i + 1; j < cams.size(); ++j)
      if (cams[j]->targetTexture == c->targetTexture && cams[j]->clearFlags == CameraClearFlags::Nothing)
        I.laterCameraKeepsDepth = true;
    if (c->targetTexture) drawCamera(*c, targetFbo(*c->targetTexture), c->targetWidth(), c->targetHeight());
    else drawCamera(*c, 0, screenWidth(), screenHeight());
  }
  I.laterCameraKeepsDepth = true;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  I.endFrame();
  gl::checkError("renderFrame");
}

void Renderer::renderCamera(Camera& cam) {
  if (!gl_) return;
  impl_->purge();
  impl_->gather(world_);
  if (cam.targetTexture) drawCamera(cam, targetFbo(*cam.targetTexture), cam.targetWidth(), cam.targetHeight());
  else drawCamera(cam, 0, screenWidth(), screenHeight());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::drawCamera(Camera& cam, unsigned fbo, int fbW, int fbH) {
  Impl& I = *impl_;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  int vx = cam.pixelX(), vy = cam.pixelY(), vw = cam.pixelWidth(), vh = cam.pixelHeight();
  glViewport(vx, vy, vw, vh);
  glEnable(GL_SCISSOR_TEST);
  glScissor(vx, vy, vw, vh);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  Mat4 view = cam.worldToCameraMatrix();
  Mat4 proj = cam.projectionMatrix();
  Mat4 viewProj = proj * view;
  Mat4 camToWorld = cam.cameraToWorldMatrix();
  Vec3 camPos(camToWorld[3]);
  Vec3 camFwd = glm::normalize(Vec3(camToWorld[2]));
  // Lights are tied to the camera so every view of a face is lit the same friendly way.
  Vec3 keyDir = glm::normalize(glm::mat3(camToWorld) * Vec3(-0.45f, 0.6f, -0.65f));
  Vec3 fillDir = glm::normalize(glm::mat3(camToWorld) * Vec3(0.7f, -0.1f, -0.7f));

  std::vector<DrawItem> opaque, transparent;
  size_t seq = 0;
  for (Drawable* d : I.drawables) {
    if (!(layerBit(d->gameObject()->layer()) & cam.cullingMask)) continue;
    MeshPtr mesh = d->meshToDraw();
    if (!mesh || mesh->indices.empty()) continue;
    GpuMesh* g = I.upload(mesh);
    if (!g) continue;
    Mat4 model = d->transform().localToWorld();
    if (outsideView(viewProj * model, g->lo, g->hi)) continue;  // off screen: nothing to draw
    float dist = glm::dot(Vec3(model[3]) - camPos, camFwd);
    for (auto& m : d->materials) {
      if (!m) continue;
      // A blended surface whose colour alpha is 0 leaves every pixel as it was.
      if (m->isTransparent() &&
          (d->drawColor(*m, "_Color") * d->drawColor(*m, "_TintColor")).a <= 0.0f)
        continue;
      DrawItem it;
      it.owner = d;
      it.mesh = mesh.get();
      it.hold = mesh;
      it.mat = m.get();
      it.model = model;
      it.queue = m->renderQueue();
      it.order = d->sortingOrder;
      it.dist = dist;
      it.seq = seq++;
      (m->isTransparent() ? transparent : opaque).push_back(std::move(it));
    }
  }
  for (ParticleSystem* p : I.emitters) {
    if (!(layerBit(p->gameObject()->layer()) & cam.cullingMask) || p->particleCount() == 0) continue;
    DrawItem it;
    it.particles = p;
    it.mat = p->material.get();
    it.queue = p->material ? std::max(p->material->renderQueue(), 2500) : Material::kQueueTransparent;
    it.dist = glm::dot(p->transform().position() - camPos, camFwd);
    it.seq = seq++;
    transparent.push_back(it);
  }
  // A camera that only clears depth and draws no surfaces leaves the depth buffer unread
  // (overlays draw without depth), so its full-screen depth clear is skipped unless a
  // later camera keeps this depth (clears nothing).
  bool skipDepthClear = cam.clearFlags == CameraClearFlags::Depth && opaque.empty() &&
                        transparent.empty() && !I.laterCameraKeepsDepth;
  switch (cam.clearFlags) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor: {
      Color b = cam.backgroundColor;
      glClearColor(b.r, b.g, b.b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case CameraClearFlags::Depth:
      if (!skipDepthClear) glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Nothing: break;
  }
  if (cam.clearFlags == CameraClearFlags::Skybox && I.skyProgram) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(I.skyProgram);
    glBindVertexArray(I.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
  }

  std::stable_sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.order != b.order) return a.order < b.order;
    return a.dist < b.dist;  // front to back spares fragment work
  });
  std::stable_sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.order != b.order) return a.order < b.order;
    return a.dist > b.dist;  // back to front
  });

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CW);  // front faces wind clockwise on screen (see Mesh::recalculateNormals)
  glActiveTexture(GL_TEXTURE0);

  auto bindMaterial = [&](Material* m, const Drawable* owner, const Mat4& model,
                          Texture* defaultTex) -> Program* {
    Program* prog = (m && m->shader() == ShaderKind::Toon) ? &I.toon : &I.unlit;
    if (!prog->id) prog = &I.fallback;
    glUseProgram(prog->id);
    Color c(1);
    float glow = 0;
    if (m && owner) {
      c = owner->drawColor(*m, "_Color") * owner->drawColor(*m, "_TintColor");
      glow = owner->drawFloat(*m, "_Glow");
    } else if (m) {
      c = m->getColor("_Color") * m->getColor("_TintColor");
      glow = m->getFloat("_Glow");
    }
    glUniform4f(prog->color, c.r, c.g, c.b, c.a);
    Mat4 mvp = viewProj * model;
    glUniformMatrix4fv(prog->mvp, 1, GL_FALSE, &mvp[0][0]);
    glUniformMatrix4fv(prog->model, 1, GL_FALSE, &model[0][0]);
    glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix3fv(prog->normalMat, 1, GL_FALSE, &nm[0][0]);
    glUniform3f(prog->keyDir, keyDir.x, keyDir.y, keyDir.z);
    glUniform3f(prog->fillDir, fillDir.x, fillDir.y, fillDir.z);
    glUniform3f(prog->viewPos, camPos.x, camPos.y, camPos.z);
    glUniform1f(prog->glow, glow);
    glUniform1f(prog->opaque, (m && !m->isTransparent()) ? 1.0f : 0.0f);
    std::shared_ptr<Texture> t = m ? m->getTexture("_MainTex") : nullptr;
    GLuint tid = t ? t->glId() : 0;
    if (!tid) tid = defaultTex->glId();
    glBindTexture(GL_TEXTURE_2D, tid);
    glUniform1i(prog->tex, 0);
    bool twoSided = !m || m->doubleSided || m->shader() == ShaderKind::Sprite;
    if (twoSided) glDisable(GL_CULL_FACE);
    else glEnable(GL_CULL_FACE);
    return prog;
  };

  auto drawMesh = [&](const DrawItem& it) {
    GpuMesh* g = I.upload(it.hold);
    if (!g) return;
    bindMaterial(it.mat, it.owner, it.model, I.white.get());
    glBindVertexArray(g->vao);
    glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
    triangles_ += g->indexCount / 3;
  };

  auto drawParticles = [&](const DrawItem& it) {
    const auto& ps = it.particles->particles();
    Vec3 right = glm::normalize(Vec3(camToWorld[0])), up = glm::normalize(Vec3(camToWorld[1]));
    I.scratch.resize(ps.size() * 4);
    std::vector<uint32_t> idx(ps.size() * 6);
    for (size_t i = 0; i < ps.size(); ++i) {
      const auto& p = ps[i];
      float life = clampf(p.age / p.lifetime, 0, 1);
      float fade = it.particles->fadeOut ? 1.0f - life * life : 1.0f;
      float half = p.size * 0.5f * (it.particles->fadeOut ? (0.6f + 0.4f * fade) : 1.0f);
      Color c = p.color;
      c.a *= fade;
      static const float corner[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
      for (int k = 0; k < 4; ++k) {
        Vertex& v = I.scratch[i * 4 + size_t(k)];
        Vec3 pos = p.position + (right * corner[k][0] + up * corner[k][1]) * half;
        v.pos[0] = pos.x, v.pos[1] = pos.y, v.pos[2] = pos.z;
        v.nrm[0] = -camFwd.x, v.nrm[1] = -camFwd.y, v.nrm[2] = -camFwd.z;
        v.uv[0] = corner[k][0] * 0.5f + 0.5f, v.uv[1] = corner[k][1] * 0.5f + 0.5f;
        v.col[0] = toByte(c.r), v.col[1] = toByte(c.g), v.col[2] = toByte(c.b), v.col[3] = toByte(c.a);
      }
      uint32_t b = uint32_t(i * 4);
      uint32_t q[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
      std::memcpy(&idx[i * 6], q, sizeof q);
    }
    glBindVertexArray(I.particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, I.particleVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(I.scratch.size() * sizeof(Vertex)), I.scratch.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * 4), idx.data(), GL_STREAM_DRAW);
    Material fallbackMat(ShaderKind::Sprite);
    Material* m = it.mat ? it.mat : &fallbackMat;
    Program* prog = bindMaterial(m, nullptr, Mat4(1), I.dot.get());
    glUniform1f(prog->opaque, 0.0f);
    glDisable(GL_CULL_FACE);
    glDrawElements(GL_TRIANGLES, GLsizei(idx.size()), GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
    triangles_ += int(ps.size() * 2);
  };

  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  for (auto& it : opaque) drawMesh(it);

  glEnable(GL_BLEND);
  // Colour blends by alpha; the target's alpha only grows, so screen pictures stay opaque.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (auto& it : transparent) {
    if (it.particles) drawParticles(it);
    else drawMesh(it);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);

  for (auto& [id, fn] : std::vector(overlays_)) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(vx, vy, vw, vh);
    glScissor(vx, vy, vw, vh);
    fn(cam);
  }
  glDisable(GL_SCISSOR_TEST);
  (void)fbW;
  (void)fbH;
  gl::checkError("drawCamera");
}

Image Renderer::readPixels() {
  int w = screenWidth(), h = screenHeight();
  Image img(w, h, 0x000000ffu);
  if (!gl_) return img;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;  // the screen is opaque
  gl::checkError("readPixels");
  return img;
}

Image Renderer::readTexture(Texture& tex) {
  if (!gl_ || !tex.renderTarget_) return tex.pixels();
  GLuint fbo = targetFbo(tex);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  Image& img = tex.img_;
  glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  gl::checkError("readTexture");
  return img;
}

Image Renderer::renderCameraToImage(Camera& cam) {
  int w = cam.pixelWidth(), h = cam.pixelHeight();
  if (!gl_) return Image(w, h, 0x000000ffu);
  Impl& I = *impl_;
  I.purge();
  I.gather(world_);
  GLuint fbo;
  int fw, fh;
  if (cam.targetTexture) {
    fbo = targetFbo(*cam.targetTexture);
    fw = cam.targetWidth();
    fh = cam.targetHeight();
  } else {
    fw = screenWidth();
    fh = screenHeight();
    if (I.captureW != fw || I.captureH != fh || !I.captureFbo) {
      if (I.captureFbo) {
        glDeleteFramebuffers(1, &I.captureFbo);
        glDeleteRenderbuffers(1, &I.captureColor);
        glDeleteRenderbuffers(1, &I.captureDepth);
      }
      glGenFramebuffers(1, &I.captureFbo);
      glGenRenderbuffers(1, &I.captureColor);
      glGenRenderbuffers(1, &I.captureDepth);
      glBindRenderbuffer(GL_RENDERBUFFER, I.captureColor);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, fw, fh);
      glBindRenderbuffer(GL_RENDERBUFFER, I.captureDepth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, fw, fh);
      glBindFramebuffer(GL_FRAMEBUFFER, I.captureFbo);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, I.captureColor);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, I.captureDepth);
      I.captureW = fw;
      I.captureH = fh;
    }
    fbo = I.captureFbo;
  }
  drawCamera(cam, fbo, fw, fh);
  Image img(w, h, 0x000000ffu);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(cam.pixelX(), cam.pixelY(), w, h, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  gl::checkError("renderCameraToImage");
  return img;
}

}  // namespace mw
