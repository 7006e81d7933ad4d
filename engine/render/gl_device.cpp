// The GL ES 3 device. Meshes upload on first use and again whenever their version moves
// on; render-target frame buffers live as long as their texture; one fence per frame
// keeps at most one frame in flight.
#include "engine/render/gl_device.h"

#include <GLES3/gl3.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <map>
#include <set>

#include "engine/core/log.h"
#include "engine/render/drawable.h"
#include "engine/render/gl_util.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/shaders.h"
#include "engine/render/texture.h"
#include "engine/render/ui_draw_list.h"

namespace mw {

namespace {

// Two seconds, in the nanoseconds that glClientWaitSync takes.
constexpr GLuint64 kFrameWaitNs = 2'000'000'000;  // a stuck GPU delays a frame, never hangs it

struct Vertex {
  float pos[3];
  float nrm[3];
  float uv[2];
  uint8_t col[4];
};
// 12 + 12 + 8 + 4 bytes with no padding. The struct is copied to the GPU as raw memory and
// setupLayout uses its size as the stride, so a new field needs a matching attribute there.
static_assert(sizeof(Vertex) == 36);

// Clamps before scaling, so a colour of 1.7 gives 255 instead of wrapping round; 0.5 gives 127.5,
// which rounds to 128.
uint8_t toByte(float v) { return uint8_t(std::lround(clampf(v, 0, 1) * 255.0f)); }

// A linked program with its uniform locations. A uniform the shader lacks stays at -1, and GL
// ignores writes to location -1, so bindMaterial can set the same list on different programs.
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

// The GPU copy of one mesh. The weak pointer lets the mesh die while its buffers wait for purge;
// version is the mesh version last looked at, and valid says whether that version could be drawn.
struct GpuMesh {
  std::weak_ptr<Mesh> src;
  unsigned version = 0;
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  bool valid = false;
  MeshBounds bounds;
};

// A frame buffer around a texture, with the size and GL name it was built for. The fbo and depth
// buffer belong to this entry; color is the texture's own GL name and must not be deleted here.
struct TargetFbo {
  std::weak_ptr<Texture> tex;
  GLuint fbo = 0, depth = 0, color = 0;
  int w = 0, h = 0;
};

void fillVertices(const Mesh& m, std::vector<Vertex>& out) {
  size_t n = m.positions.size();
  out.resize(n);
  // An optional array counts only when it has one entry per position. With 4 positions and 3 uvs,
  // all four vertices get uv (0, 0); the other defaults are a normal along -z and white.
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

// Needs the vertex array and its GL_ARRAY_BUFFER bound first: glVertexAttribPointer stores the
// buffer bound at that moment. The colour bytes are normalized, so 255 reaches the shader as 1.0.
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
      // Measures from pixel centres, which keeps the dot symmetric: at size 64 the first column
      // lies at -0.984 and the last at +0.984 of the radius.
      float dx = (float(x) + 0.5f - r) / r, dy = (float(y) + 0.5f - r) / r;
      float d = std::sqrt(dx * dx + dy * dy);
      float a = clampf(1.0f - d, 0.0f, 1.0f);
      // Smoothstep, flat at both ends so neither the middle nor the rim shows an edge. Three
      // quarters of the way out, a = 0.25 becomes 0.0625 * 2.5 = 0.156, stored as 40.
      a = a * a * (3.0f - 2.0f * a);
      img.at(x, y)[3] = toByte(a);
    }
  return img;
}

// Owns the GL objects behind the renderer and needs a current context from construction on. Calls
// pair up: beginFrame with endFrame around a frame, beginCamera with endCamera around a camera's
// lists. beginCamera leaves the scissor test on for the drawing that follows, and endCamera turns
// it off. Meshes and texture targets are cached by address, with weak pointers to tell a live
// owner from a dead one.
class GlDevice : public RenderDevice {
 public:
  GlDevice() {
    gl::setContextAvailable(true);
    toon_.id = gl::compileProgram("Toon", shaders::kToonVs, shaders::kToonFs);
    toon_.locate();
    unlit_.id = gl::compileProgram("Unlit", shaders::kMeshVs, shaders::kUnlitFs);
    unlit_.locate();
    fallback_.id = gl::fallbackProgram();
    fallback_.locate();
    skyProgram_ = gl::compileProgram("Skybox", shaders::kSkyVs, shaders::kSkyFs);
    glGenVertexArrays(1, &emptyVao_);
    white_ = Texture::create(1, 1, 0xffffffffu);
    white_->name = "white";
    dot_ = Texture::fromImage(softDot(64));
    dot_->name = "soft particle";
    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    glGenBuffers(1, &particleIbo_);
    // The vertex array remembers the index buffer and the attribute pointers, so drawParticles has
    // only to refill the two buffers.
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleIbo_);
    setupLayout();
    glBindVertexArray(0);
    gl::checkError("renderer start");
  }

  ~GlDevice() override {
    // GL names can be deleted only while a context exists; without one, release is skipped.
    if (gl::contextAvailable()) release();
  }

  bool drawsPixels() const override { return true; }

  // A window's buffer swap holds the CPU back once the GPU falls a frame or two behind;
  // an offscreen surface's swap does nothing, so without this wait a headless run queues
  // frame after frame, and the driver keeps every queued frame's buffer and texture
  // uploads alive (memory then grows without bound).
  void beginFrame() override {
    if (frameFence_) {
      // Waits for the frame closed by the last endFrame. The flush bit makes sure the fence has
      // been sent to the GPU, and on a timeout the new frame simply goes ahead.
      glClientWaitSync(frameFence_, GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWaitNs);
      glDeleteSync(frameFence_);
      frameFence_ = nullptr;
    }
    purge();
  }

  void endFrame() override {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Still set when endFrame runs twice with no beginFrame between; the newer fence also covers
    // the earlier commands.
    if (frameFence_) glDeleteSync(frameFence_);
    frameFence_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    gl::checkError("renderFrame");
  }

  // Frees GPU objects whose mesh or texture has died. The map keys may be dangling by now, so they
  // are compared but not dereferenced; erase returns the next entry, which keeps the loop valid.
  void purge() override {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
      if (it->second.src.expired()) {
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        // Forgets the address too, so that a later bad mesh allocated there gets its own log
        // message.
        badMeshes_.erase(it->first);
        it = meshes_.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = targets_.begin(); it != targets_.end();) {
      if (it->second.tex.expired()) {
        glDeleteFramebuffers(1, &it->second.fbo);
        glDeleteRenderbuffers(1, &it->second.depth);
        it = targets_.erase(it);
      } else {
        ++it;
      }
    }
  }

  // Uploads during culling, so the later upload call in drawMesh usually returns at its version
  // check. The pointer leads into a map node: other insertions do not move it, but purge may erase
  // it.
  const MeshBounds* prepareMesh(const MeshPtr& mesh) override {
    GpuMesh* g = upload(mesh);
    return g ? &g->bounds : nullptr;
  }

  // Returns the cached frame buffer for a texture, building it when needed. A cached entry is
  // dropped if its owner is another texture at a reused address, or if the GL name or size
  // changed: 512 x 512 grown to 1024 x 512 needs a new depth buffer. A new build leaves its frame
  // buffer bound while a cached one binds nothing, so callers bind the result themselves.
  unsigned targetFor(Texture& tex) override {
    GLuint color = tex.glId();
    auto it = targets_.find(&tex);
    if (it != targets_.end() &&
        (it->second.tex.lock().get() != &tex || it->second.color != color || it->second.w != tex.width() ||
         it->second.h != tex.height())) {
      glDeleteFramebuffers(1, &it->second.fbo);
      glDeleteRenderbuffers(1, &it->second.depth);
      targets_.erase(it);
      it = targets_.end();
    }
    if (it != targets_.end()) return it->second.fbo;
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
    // The entry is stored either way, so the message comes once per build and not once per frame.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      Log::write("Render target " + std::to_string(t.w) + "x" + std::to_string(t.h) + " is incomplete");
    // Remember who owns it so the frame buffer goes when the texture does (and not before:
    // dropping it every frame would rebuild it each frame and delete attachments the GPU
    // may still be drawing).
    t.tex = tex.weak_from_this();
    targets_.emplace(&tex, t);
    return t.fbo;
  }

  // One off-screen colour and depth pair, reused while the size stays the same and replaced when
  // it changes. The returned name holds only until a call with another size.
  unsigned captureTarget(int fw, int fh) override {
    if (captureW_ != fw || captureH_ != fh || !captureFbo_) {
      if (captureFbo_) {
        glDeleteFramebuffers(1, &captureFbo_);
        glDeleteRenderbuffers(1, &captureColor_);
        glDeleteRenderbuffers(1, &captureDepth_);
      }
      glGenFramebuffers(1, &captureFbo_);
      glGenRenderbuffers(1, &captureColor_);
      glGenRenderbuffers(1, &captureDepth_);
      glBindRenderbuffer(GL_RENDERBUFFER, captureColor_);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, fw, fh);
      glBindRenderbuffer(GL_RENDERBUFFER, captureDepth_);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, fw, fh);
      glBindFramebuffer(GL_FRAMEBUFFER, captureFbo_);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, captureColor_);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, captureDepth_);
      captureW_ = fw;
      captureH_ = fh;
    }
    return captureFbo_;
  }

  void clearScreen(int w, int h) override {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    // glClear obeys the scissor box, so a box left on would clear only part of the screen.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  void beginCamera(const CameraPass& pass, DrawStats& stats) override {
    glBindFramebuffer(GL_FRAMEBUFFER, pass.target);
    glViewport(pass.x, pass.y, pass.width, pass.height);
    // The scissor box keeps glClear inside this camera's viewport, which glViewport alone would
    // not do; otherwise a small inset camera would wipe the whole target.
    glEnable(GL_SCISSOR_TEST);
    glScissor(pass.x, pass.y, pass.width, pass.height);
    // glClear also obeys the write masks. With depth writes left off, the depth clear below would
    // do nothing.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    switch (pass.clear) {
      // A skybox camera clears to the background colour as well, which is what shows when there is
      // no sky program. Alpha is cleared to 1 whatever the background's alpha, so the picture
      // starts opaque.
      case CameraClearFlags::Skybox:
      case CameraClearFlags::SolidColor: {
        Color b = pass.background;
        glClearColor(b.r, b.g, b.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
      }
      case CameraClearFlags::Depth:
        if (!pass.skipDepthClear) glClear(GL_DEPTH_BUFFER_BIT);
        break;
      case CameraClearFlags::Nothing: break;
    }
    if (pass.clear == CameraClearFlags::Skybox && skyProgram_) {
      // With the depth test off GL writes no depth either, so the sky stays behind whatever is
      // drawn next.
      glDisable(GL_DEPTH_TEST);
      glDisable(GL_BLEND);
      glDisable(GL_CULL_FACE);
      glUseProgram(skyProgram_);
      // The sky draw reads no vertex buffers; an empty vertex array keeps another mesh's
      // attributes out of it.
      glBindVertexArray(emptyVao_);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      ++stats.drawCalls;
    }
  }

  // Draws both lists in the order given, opaque before transparent, so that blended surfaces mix
  // with the finished solid picture behind them.
  void drawList(const CameraPass& pass, const DrawList& list, DrawStats& stats) override {
    glEnable(GL_DEPTH_TEST);
    // Equal depth must pass: a mesh with a second material is drawn again at exactly the same
    // depth, and GL_LESS would reject that second layer.
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // front faces wind clockwise on screen (see Mesh::recalculateNormals)
    glActiveTexture(GL_TEXTURE0);

    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (const DrawItem& it : list.opaque) drawMesh(pass, it, stats);

    // Worked through for alpha: a surface of 0.25 over a target of 1 leaves 0.25 + 1 * 0.75 = 1.
    glEnable(GL_BLEND);
    // Colour blends by alpha; the target's alpha only grows, so screen pictures stay opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are still tested against the solid ones but write no depth, so one
    // cannot cut holes in another drawn after it.
    glDepthMask(GL_FALSE);
    for (const DrawItem& it : list.transparent) {
      if (it.particles) drawParticles(pass, it, stats);
      else drawMesh(pass, it, stats);
    }
    // Depth writes go back on because later depth clears depend on them.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
  }

  // Returns to a pass that has already begun, without clearing it again. Needed when work in
  // between bound another frame buffer, as targetFor does on a new build. The scissor test itself
  // must still be on from beginCamera.
  void bindPass(const CameraPass& pass) override {
    glBindFramebuffer(GL_FRAMEBUFFER, pass.target);
    glViewport(pass.x, pass.y, pass.width, pass.height);
    glScissor(pass.x, pass.y, pass.width, pass.height);
  }

  void endCamera() override {
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::checkError("drawCamera");
  }

  // Draws the interface batches in list order into whatever frame buffer is bound. The blend,
  // depth, cull and depth-mask settings are saved and put back; the blend function is not, and
  // drawList sets its own before blending.
  void drawInterface(const UiDrawList& list) override {
    if (list.batches.empty() || !readyForInterface()) return;
    GLint vp[4] = {0, 0, 0, 0};
    if (list.wholeScreen) {
      // A whole-screen list needs a viewport of its own size; the old one is kept in vp and
      // restored at the end.
      glGetIntegerv(GL_VIEWPORT, vp);
      glViewport(0, 0, int(list.size.x), int(list.size.y));
    }
    bool hadBlend = glIsEnabled(GL_BLEND), hadDepth = glIsEnabled(GL_DEPTH_TEST), hadCull = glIsEnabled(GL_CULL_FACE);
    GLboolean hadDepthMask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &hadDepthMask);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glUseProgram(ui_.program);
    // Maps the list's rectangle onto clip space with y upward. With origin (0, 0) and size 800 x
    // 600, the point (400, 150) lands at (0, -0.5).
    Mat4 proj = glm::ortho(list.origin.x, list.origin.x + list.size.x, list.origin.y, list.origin.y + list.size.y,
                           -1.0f, 1.0f);
    glUniformMatrix4fv(ui_.proj, 1, GL_FALSE, glm::value_ptr(proj));
    glUniform1i(ui_.tex, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(ui_.vao);
    for (const UiBatch& b : list.batches) {
      GLuint tex = b.texture ? b.texture->glId() : 0;
      // A batch without a usable texture samples one white pixel, so the same shader serves plain
      // and textured shapes.
      glBindTexture(GL_TEXTURE_2D, tex ? tex : ui_.white);
      glUniform1i(ui_.alphaOnly, b.texture && b.texture->isCoverage() ? 1 : 0);
      glBindBuffer(GL_ARRAY_BUFFER, ui_.vbo);
      // Each batch replaces the whole buffer store, so an earlier draw still waiting on the GPU
      // keeps the data it was given.
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(b.vertices.size() * sizeof(UiVertex)), b.vertices.data(), GL_STREAM_DRAW);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ui_.ibo);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(b.indices.size() * sizeof(uint32_t)), b.indices.data(),
                   GL_STREAM_DRAW);
      glDrawElements(GL_TRIANGLES, GLsizei(b.indices.size()), GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
    glUseProgram(0);
    // Blending was switched on above, so it may only need switching off; depth test and culling
    // were switched off, so they may only need switching on.
    if (!hadBlend) glDisable(GL_BLEND);
    if (hadDepth) glEnable(GL_DEPTH_TEST);
    if (hadCull) glEnable(GL_CULL_FACE);
    glDepthMask(hadDepthMask ? GL_TRUE : GL_FALSE);
    if (list.wholeScreen) glViewport(vp[0], vp[1], vp[2], vp[3]);
    gl::checkError("ui draw");
  }

  // Reads a rectangle whose x and y count from the bottom left, with the bottom row first in
  // memory, as GL stores it. With opaque set, bytes 3, 7, 11 and so on become 255, which drops any
  // leftover alpha.
  Image readPixels(unsigned target, int x, int y, int w, int h, bool opaque) override {
    Image img(w, h, 0x000000ffu);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    if (opaque)
      for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::checkError("readPixels");
    return img;
  }

  // Brings a render target's pixels back into the texture's own image; other textures are left as
  // they are. glReadPixels needs a frame buffer, so targetFor supplies one.
  void readTexture(Texture& tex) override {
    if (!tex.isRenderTarget()) return;
    GLuint fbo = targetFor(tex);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    Image& img = tex.pixels();
    img.rgba.resize(size_t(img.width) * size_t(img.height) * 4);  // a GPU-only texture holds none
    glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    gl::checkError("readTexture");
  }

  // Copies from the screen's bottom left corner, as large as the texture. glCopyTexImage2D gives
  // the texture new storage under the same GL name.
  void copyScreenInto(Texture& tex) override {
    GLuint id = tex.glId();  // a render target: made on the GPU, no pixels sent
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, id);
    // As RGB, so the copy is opaque whatever the screen's alpha holds.
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 0, 0, tex.width(), tex.height(), 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::checkError("copyScreenInto");
  }

 private:
  Program toon_, unlit_, fallback_;
  GLuint skyProgram_ = 0, emptyVao_ = 0;
  // Keyed by address, which can be reused after a mesh dies; the weak pointer in each entry
  // settles whose it is.
  std::map<const Mesh*, GpuMesh> meshes_;
  std::map<const Texture*, TargetFbo> targets_;
  GLuint captureFbo_ = 0, captureColor_ = 0, captureDepth_ = 0;
  int captureW_ = 0, captureH_ = 0;
  GLuint particleVao_ = 0, particleVbo_ = 0, particleIbo_ = 0;
  std::shared_ptr<Texture> white_, dot_;
  // Staging memory shared by upload and drawParticles to save allocations. Its contents last only
  // until either one runs again.
  std::vector<Vertex> scratch_;
  std::vector<uint32_t> particleIdx_;
  // Meshes already reported as undrawable, so that each is logged once and not every frame.
  std::set<const Mesh*> badMeshes_;
  GLsync frameFence_ = nullptr;
  // The interface program and its buffers, made on the first interface draw.
  struct {
    GLuint program = 0, vao = 0, vbo = 0, ibo = 0, white = 0;
    GLint proj = -1, tex = -1, alphaOnly = -1;
    bool ready = false, failed = false;
  } ui_;

  // Builds the interface program and buffers on first use. A failed compile is remembered, so
  // later frames skip the interface instead of compiling again.
  bool readyForInterface() {
    if (ui_.ready) return true;
    if (ui_.failed) return false;
    bool ok = false;
    ui_.program = gl::compileProgram("ui", shaders::kUiVs, shaders::kUiFs, &ok);
    if (!ok) {
      ui_.failed = true;
      return false;
    }
    ui_.proj = glGetUniformLocation(ui_.program, "uProj");
    ui_.tex = glGetUniformLocation(ui_.program, "uTex");
    ui_.alphaOnly = glGetUniformLocation(ui_.program, "uAlphaOnly");
    glGenVertexArrays(1, &ui_.vao);
    glGenBuffers(1, &ui_.vbo);
    glGenBuffers(1, &ui_.ibo);
    // The vertex array is bound first so that it records the index buffer and the attribute
    // pointers below.
    glBindVertexArray(ui_.vao);
    glBindBuffer(GL_ARRAY_BUFFER, ui_.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ui_.ibo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);
    glGenTextures(1, &ui_.white);
    glBindTexture(GL_TEXTURE_2D, ui_.white);
    const unsigned char w[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, w);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl::checkError("ui init");
    ui_.ready = true;
    return true;
  }

  // Deletes the GL objects held by name. The caller must have checked that a context is available;
  // GL ignores names that are 0.
  void release() {
    if (frameFence_) glDeleteSync(frameFence_);
    frameFence_ = nullptr;
    for (auto& [k, g] : meshes_) {
      glDeleteVertexArrays(1, &g.vao);
      glDeleteBuffers(1, &g.vbo);
      glDeleteBuffers(1, &g.ibo);
    }
    meshes_.clear();
    for (auto& [k, t] : targets_) {
      glDeleteFramebuffers(1, &t.fbo);
      glDeleteRenderbuffers(1, &t.depth);
    }
    targets_.clear();
    if (captureFbo_) {
      glDeleteFramebuffers(1, &captureFbo_);
      glDeleteRenderbuffers(1, &captureColor_);
      glDeleteRenderbuffers(1, &captureDepth_);
    }
    if (particleVao_) {
      glDeleteVertexArrays(1, &particleVao_);
      glDeleteBuffers(1, &particleVbo_);
      glDeleteBuffers(1, &particleIbo_);
    }
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (ui_.ready) {
      glDeleteBuffers(1, &ui_.vbo);
      glDeleteBuffers(1, &ui_.ibo);
      glDeleteVertexArrays(1, &ui_.vao);
      glDeleteTextures(1, &ui_.white);
      glDeleteProgram(ui_.program);
    }
    // The fallback program comes from gl and is shared, so it is not deleted here, even when one
    // of these three slots holds its name.
    GLuint fb = gl::fallbackProgram();
    for (GLuint p : {toon_.id, unlit_.id, skyProgram_})
      if (p && p != fb) glDeleteProgram(p);
  }

  // Uploads on first use and whenever the mesh's version moved on. Null for bad meshes.
  GpuMesh* upload(const MeshPtr& mp) {
    const Mesh* m = mp.get();
    auto it = meshes_.find(m);
    // Comparing owners catches a reused address. The GL buffers are kept and refilled, while
    // version 0 forces a fresh upload.
    if (it != meshes_.end() && it->second.src.lock() != mp) {
      // A new mesh at a freed mesh's address: start over.
      it->second.valid = false;
      it->second.version = 0;
      it->second.src = mp;
    }
    if (it == meshes_.end()) {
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
      it = meshes_.emplace(m, g).first;
    }
    GpuMesh& g = it->second;
    // Version 0 means nothing has been uploaded yet. A bad mesh also returns here until its
    // version changes, which saves checking its indices on each draw.
    if (g.version == m->version && g.version != 0) return g.valid ? &g : nullptr;
    g.version = m->version;
    size_t nv = m->positions.size();
    // Indices must form whole triangles and stay below the vertex count: with 4 positions, index 4
    // is already out. GL would otherwise read past the end of the vertex buffer.
    bool ok = m->indices.size() % 3 == 0;
    for (uint32_t i : m->indices)
      if (i >= nv) {
        ok = false;
        break;
      }
    if (!ok) {
      if (badMeshes_.insert(m).second)
        Log::write("Mesh \"" + m->name + "\" not drawn: its triangles name missing vertices");
      g.valid = false;
      return nullptr;
    }
    // Starts from the first vertex, not from zero, which would stretch the box to the origin: x
    // values from 5 to 7 must give 5..7 and not 0..7.
    g.bounds.lo = g.bounds.hi = nv ? m->positions[0] : Vec3(0);
    for (const Vec3& p : m->positions) {
      g.bounds.lo = glm::min(g.bounds.lo, p);
      g.bounds.hi = glm::max(g.bounds.hi, p);
    }
    fillVertices(*m, scratch_);
    glBindVertexArray(g.vao);
    // The vertex array remembers its index buffer but not the GL_ARRAY_BUFFER binding, so only the
    // vertex buffer is bound again here.
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(scratch_.size() * sizeof(Vertex)), scratch_.data(), GL_DYNAMIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m->indices.size() * 4), m->indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    g.indexCount = GLsizei(m->indices.size());
    g.valid = true;
    return &g;
  }

  // Selects a program and sets its uniforms, texture and culling for one draw. Anything but a Toon
  // material, null included, uses the unlit program, and an id of 0 falls back further. The
  // texture goes to the active unit, which drawList has set to 0.
  Program* bindMaterial(const CameraPass& pass, Material* m, const Drawable* owner, const Mat4& model,
                        Texture* defaultTex) {
    Program* prog = (m && m->shader() == ShaderKind::Toon) ? &toon_ : &unlit_;
    if (!prog->id) prog = &fallback_;
    glUseProgram(prog->id);
    Color c(1);
    float glow = 0;
    if (m && owner) {
      // The two colours multiply channel by channel, so 0.5 and 0.5 give 0.25. With an owner, its
      // animated overrides win over the shared material; particles pass no owner and read the
      // material directly.
      c = owner->drawColor(*m, "_Color") * owner->drawColor(*m, "_TintColor");
      glow = owner->drawFloat(*m, "_Glow");
    } else if (m) {
      c = m->getColor("_Color") * m->getColor("_TintColor");
      glow = m->getFloat("_Glow");
    }
    glUniform4f(prog->color, c.r, c.g, c.b, c.a);
    Mat4 mvp = pass.viewProj * model;
    glUniformMatrix4fv(prog->mvp, 1, GL_FALSE, &mvp[0][0]);
    glUniformMatrix4fv(prog->model, 1, GL_FALSE, &model[0][0]);
    // The inverse transpose keeps normals square to a surface under uneven scale. With x doubled,
    // normal (1, 1, 0) becomes (0.5, 1, 0) and tangent (1, -1, 0) becomes (2, -1, 0); their dot
    // product is still 0.
    glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix3fv(prog->normalMat, 1, GL_FALSE, &nm[0][0]);
    glUniform3f(prog->keyDir, pass.keyDir.x, pass.keyDir.y, pass.keyDir.z);
    glUniform3f(prog->fillDir, pass.fillDir.x, pass.fillDir.y, pass.fillDir.z);
    glUniform3f(prog->viewPos, pass.position.x, pass.position.y, pass.position.z);
    glUniform1f(prog->glow, glow);
    glUniform1f(prog->opaque, (m && !m->isTransparent()) ? 1.0f : 0.0f);
    std::shared_ptr<Texture> t = m ? m->getTexture("_MainTex") : nullptr;
    GLuint tid = t ? t->glId() : 0;
    if (!tid) tid = defaultTex->glId();
    glBindTexture(GL_TEXTURE_2D, tid);
    glUniform1i(prog->tex, 0);
    // Culling is set both ways on each call, since the draw before may have left it either way.
    bool twoSided = !m || m->doubleSided || m->shader() == ShaderKind::Sprite;
    if (twoSided) glDisable(GL_CULL_FACE);
    else glEnable(GL_CULL_FACE);
    return prog;
  }

  void drawMesh(const CameraPass& pass, const DrawItem& it, DrawStats& stats) {
    GpuMesh* g = upload(it.mesh);
    if (!g) return;
    bindMaterial(pass, it.mat, it.owner, it.model, white_.get());
    glBindVertexArray(g->vao);
    glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += g->indexCount / 3;
  }

  // Builds one quad per particle on the CPU, in world space, and draws them all in a single call.
  // That is why the model matrix passed to bindMaterial is the identity.
  void drawParticles(const CameraPass& pass, const DrawItem& it, DrawStats& stats) {
    const auto& ps = it.particles->particles();
    const float stretch = it.particles->stretch;
    scratch_.resize(ps.size() * 4);
    particleIdx_.resize(ps.size() * 6);
    for (size_t i = 0; i < ps.size(); ++i) {
      const auto& p = ps[i];
      float life = clampf(p.age / p.lifetime, 0, 1);
      // The fade is slow at first and quick at the end: halfway through its life a particle keeps
      // 1 - 0.25 = 0.75 of its alpha and 0.6 + 0.3 = 0.9 of its size.
      float fade = it.particles->fadeOut ? 1.0f - life * life : 1.0f;
      float half = p.size * 0.5f * (it.particles->fadeOut ? (0.6f + 0.4f * fade) : 1.0f);
      Color c = p.color;
      c.a *= fade;
      // A streak lies along the motion seen across the screen and trails behind the
      // particle; a round sprite faces the camera.
      Vec3 across = pass.right * half, along = pass.up * half, centre = p.position;
      if (stretch > 0) {
        // Removes the part of the velocity along the view direction; a particle flying straight at
        // the camera has almost nothing left and stays a round sprite.
        Vec3 seen = p.velocity - pass.forward * glm::dot(p.velocity, pass.forward);
        float speed = glm::length(seen);
        if (speed > 1e-4f) {
          Vec3 dir = seen / speed;
          // With speed 10, stretch 0.1 and age 0.02, the trail is 0.2 and not 1. If half is 0.05,
          // the quad reaches 0.15 each way and its centre moves back 0.1, so the front stays 0.05
          // ahead of the particle and the tail ends 0.25 behind.
          float trail = speed * std::min(stretch, p.age);  // no further back than its start
          along = dir * (half + 0.5f * trail);
          across = glm::normalize(glm::cross(dir, pass.forward)) * half;
          centre -= dir * (0.5f * trail);
        }
      }
      static const float corner[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
      for (int k = 0; k < 4; ++k) {
        Vertex& v = scratch_[i * 4 + size_t(k)];
        Vec3 pos = centre + across * corner[k][0] + along * corner[k][1];
        v.pos[0] = pos.x, v.pos[1] = pos.y, v.pos[2] = pos.z;
        v.nrm[0] = -pass.forward.x, v.nrm[1] = -pass.forward.y, v.nrm[2] = -pass.forward.z;
        v.uv[0] = corner[k][0] * 0.5f + 0.5f, v.uv[1] = corner[k][1] * 0.5f + 0.5f;
        v.col[0] = toByte(c.r), v.col[1] = toByte(c.g), v.col[2] = toByte(c.b), v.col[3] = toByte(c.a);
      }
      // Two triangles share the diagonal from corner 0 to corner 2: particle 2 starts at vertex 8
      // and uses 8, 9, 10 and 8, 10, 11.
      uint32_t b = uint32_t(i * 4);
      uint32_t q[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
      std::memcpy(&particleIdx_[i * 6], q, sizeof q);
    }
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(scratch_.size() * sizeof(Vertex)), scratch_.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(particleIdx_.size() * 4), particleIdx_.data(), GL_STREAM_DRAW);
    Material fallbackMat(ShaderKind::Sprite);
    Material* m = it.mat ? it.mat : &fallbackMat;
    Program* prog = bindMaterial(pass, m, nullptr, Mat4(1), dot_.get());
    // Must follow bindMaterial, which makes the program current and would leave 1 here for an
    // opaque material, and with it the soft edges' alpha would be at stake.
    glUniform1f(prog->opaque, 0.0f);
    // bindMaterial may have turned culling on for a one-sided material; particle quads are drawn
    // whichever way they wind.
    glDisable(GL_CULL_FACE);
    glDrawElements(GL_TRIANGLES, GLsizei(particleIdx_.size()), GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += int(ps.size() * 2);
  }
};

}  // namespace

// Null tells the caller that no GL device can be made. The check comes first because the
// constructor calls GL straight away.
std::unique_ptr<RenderDevice> makeGlDevice() {
  if (glGetString(GL_VERSION) == nullptr) return nullptr;  // no current context after all
  return std::make_unique<GlDevice>();
}

}  // namespace mw
