/*
 * Gathers quads into one vertex and index list and sends them to GL in batches, keeping their
 * order. A frame is begin(), then add() calls, then end(); add() flushes when the texture or the
 * alpha-only flag changes, and end() flushes the rest. GL objects are made on the first begin()
 * that has a context. If begin() fails, add() and end() do nothing, since ready_ is still false.
 */
#include "engine/ui/ui_renderer.h"

#include <GLES3/gl3.h>

#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/gl_util.h"

namespace mw::ui {

namespace {
const char* kVs = R"(#version 300 es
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
// With uAlphaOnly the red channel is read as coverage and the colour comes from the vertex alone:
// red 0.5 with vertex alpha 0.8 gives alpha 0.4.
const char* kFs = R"(#version 300 es
precision mediump float;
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
}  // namespace

UiRenderer::~UiRenderer() {
  if (!ready_ || !gl::contextAvailable()) return;
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ibo_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteTextures(1, &white_);
  glDeleteProgram(program_);
}

bool UiRenderer::init() {
  if (ready_) return true;
  // A failed compile is final, but a missing context is not: the next begin() tries again.
  if (failed_ || !gl::contextAvailable()) return false;
  bool ok = false;
  program_ = gl::compileProgram("ui", kVs, kFs, &ok);
  if (!ok) {
    failed_ = true;
    return false;
  }
  uProj_ = glGetUniformLocation(program_, "uProj");
  uTex_ = glGetUniformLocation(program_, "uTex");
  uAlphaOnly_ = glGetUniformLocation(program_, "uAlphaOnly");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The vertex array records this binding and the attribute pointers, so it must be bound first.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, color)));
  glBindVertexArray(0);
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  const unsigned char w[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, w);
  // The default minifying filter needs mipmaps; with this single level the texture would be
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gl::checkError("ui init");
  ready_ = true;
  return true;
}

bool UiRenderer::begin(Vec2 origin, Vec2 size) {
  if (!init()) return false;
  drawCalls_ = 0;
  hadBlend_ = glIsEnabled(GL_BLEND);
  hadDepth_ = glIsEnabled(GL_DEPTH_TEST);
  hadCull_ = glIsEnabled(GL_CULL_FACE);
  GLboolean dm = GL_TRUE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &dm);
  hadDepthMask_ = dm;
  glEnable(GL_BLEND);
  // Alpha uses GL_ONE so that an opaque target stays opaque: source 0.5 over 1 gives 0.5 + 0.5 =
  // 1, not 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glUseProgram(program_);
  Mat4 proj = glm::ortho(origin.x, origin.x + size.x, origin.y, origin.y + size.y, -1.0f, 1.0f);
  glUniformMatrix4fv(uProj_, 1, GL_FALSE, glm::value_ptr(proj));
  glUniform1i(uTex_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  verts_.clear();
  idx_.clear();
  return true;
}

void UiRenderer::add(const std::vector<UiVertex>& v, const std::vector<uint32_t>& idx, unsigned texture,
                     bool alphaOnly) {
  if (!ready_ || v.empty()) return;
  // Must run before tex_ and alphaOnly_ change, as flush() draws with the stored pair.
  if (!verts_.empty() && (texture != tex_ || alphaOnly != alphaOnly_)) flush();
  tex_ = texture;
  alphaOnly_ = alphaOnly;
  uint32_t base = uint32_t(verts_.size());
  verts_.insert(verts_.end(), v.begin(), v.end());
  // Indices are relative to the caller's own list; after 4 stored vertices, 0 1 2 becomes 4 5 6.
  for (uint32_t i : idx) idx_.push_back(base + i);
}

void UiRenderer::flush() {
  if (verts_.empty()) return;
  glBindTexture(GL_TEXTURE_2D, tex_ ? tex_ : white_);
  glUniform1i(uAlphaOnly_, alphaOnly_ ? 1 : 0);
  // The array buffer binding is not part of the vertex array, so it is set again before the
  // upload.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts_.size() * sizeof(UiVertex)), verts_.data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx_.size() * sizeof(uint32_t)), idx_.data(), GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, GLsizei(idx_.size()), GL_UNSIGNED_INT, nullptr);
  ++drawCalls_;
  verts_.clear();
  idx_.clear();
}

void UiRenderer::end() {
  if (!ready_) return;
  flush();
  glBindVertexArray(0);
  glUseProgram(0);
  // begin() turned blending on and the depth test and culling off, so only the opposite cases need
  // undoing.
  if (!hadBlend_) glDisable(GL_BLEND);
  if (hadDepth_) glEnable(GL_DEPTH_TEST);
  if (hadCull_) glEnable(GL_CULL_FACE);
  glDepthMask(hadDepthMask_ ? GL_TRUE : GL_FALSE);
  gl::checkError("ui draw");
}

}  // namespace mw::ui
