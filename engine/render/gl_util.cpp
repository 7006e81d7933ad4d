// GL helpers: context flag, program compilation with a fallback, error reporting.
#include "engine/render/gl_util.h"

#include <GLES3/gl3.h>

#include <cstdio>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace mw::gl {

namespace {
bool g_available = false;
// Stays 0 until fallbackProgram() links one, and returns to 0 when the context is switched off.
unsigned g_fallback = 0;

std::string firstLine(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  auto nl = s.find('\n');
  return nl == std::string::npos ? s : s.substr(0, nl);
}

std::string shaderLog(GLuint sh) {
  GLint len = 0;
  glGetShaderiv(sh, GL_INFO_LOG_LENGTH, &len);
  // The reported length counts the closing zero, so 0 or 1 means there is no log; the one-byte
  // buffer then still reads as an empty string.
  std::vector<char> buf(size_t(len > 1 ? len : 1), '\0');
  if (len > 1) glGetShaderInfoLog(sh, len, nullptr, buf.data());
  return firstLine(buf.data());
}

std::string programLog(GLuint p) {
  GLint len = 0;
  glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
  std::vector<char> buf(size_t(len > 1 ? len : 1), '\0');
  if (len > 1) glGetProgramInfoLog(p, len, nullptr, buf.data());
  return firstLine(buf.data());
}

// Returns 0 and a cause on failure.
GLuint build(const char* vs, const char* fs, std::string& cause) {
  GLuint sh[2] = {glCreateShader(GL_VERTEX_SHADER), glCreateShader(GL_FRAGMENT_SHADER)};
  const char* src[2] = {vs, fs};
  const char* stage[2] = {"vertex", "fragment"};
  for (int i = 0; i < 2; ++i) {
    glShaderSource(sh[i], 1, &src[i], nullptr);
    glCompileShader(sh[i]);
    GLint ok = 0;
    glGetShaderiv(sh[i], GL_COMPILE_STATUS, &ok);
    if (!ok) {
      cause = std::string(stage[i]) + " shader: " + shaderLog(sh[i]);
      // Both shaders were created before the loop, so both are released whichever stage failed.
      glDeleteShader(sh[0]);
      glDeleteShader(sh[1]);
      return 0;
    }
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, sh[0]);
  glAttachShader(p, sh[1]);
  glLinkProgram(p);
  // A shader still attached to a program is only marked for deletion here and goes when the
  // program does, so no shader name has to be kept.
  glDeleteShader(sh[0]);
  glDeleteShader(sh[1]);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    cause = "link: " + programLog(p);
    glDeleteProgram(p);
    return 0;
  }
  return p;
}
}  // namespace

bool contextAvailable() { return g_available; }

// Switch off before announcing a new context: a repeated call with true keeps the cached fallback
// name, which belongs to the old one.
void setContextAvailable(bool on) {
  if (!on) g_fallback = 0;  // the old context's objects are gone with it
  g_available = on;
}

unsigned fallbackProgram() {
  if (!g_available) return 0;
  if (g_fallback) return g_fallback;
  static const char* vs =
      "#version 300 es\n"
      "layout(location=0) in vec3 aPos;\n"
      "uniform mat4 uMVP;\n"
      "void main(){ gl_Position = uMVP * vec4(aPos, 1.0); }\n";
  static const char* fs =
      "#version 300 es\n"
      "precision highp float;\n"
      "uniform vec4 uColor;\n"
      "out vec4 o;\n"
      "void main(){ o = uColor; }\n";
  std::string cause;
  // A failed build leaves 0 here, so the next call compiles and logs again.
  g_fallback = build(vs, fs, cause);
  if (!g_fallback) Log::write("Shader fallback failed: " + cause);
  return g_fallback;
}

// `ok` is cleared before the early return, so it reads false without GL too. After a failure the
// caller gets the shared cached program, and deleting that would take it from its other users.
unsigned compileProgram(const std::string& name, const char* vertexSrc, const char* fragmentSrc,
                        bool* ok) {
  if (ok) *ok = false;
  if (!g_available) return 0;
  std::string cause;
  GLuint p = build(vertexSrc, fragmentSrc, cause);
  if (!p) {
    Log::write("Shader " + name + " failed: " + cause);
    return fallbackProgram();
  }
  if (ok) *ok = true;
  return p;
}

bool checkError(const char* where) {
  if (!g_available) return true;
  GLenum e = glGetError();
  if (e == GL_NO_ERROR) return true;
  static std::set<std::pair<unsigned, std::string>> seen;
  if (seen.insert({unsigned(e), where}).second) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "GL error 0x%04x at ", unsigned(e));
    Log::write(buf + std::string(where));
  }
  // GL can hold several error flags; draining them keeps leftovers from being blamed on the next
  // place checked.
  while (glGetError() != GL_NO_ERROR) {
  }
  return false;
}

}  // namespace mw::gl
