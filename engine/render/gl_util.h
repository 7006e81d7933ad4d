// Small GL ES 3 helpers shared by the renderer and the interface drawing: whether a GL
// context is usable, program compilation with one clear log line and a fallback program,
// and error checks. No other GL state lives here.
#pragma once
#include <string>

namespace mw::gl {

// True once the renderer has found a current GL ES 3 context (the platform made it).
// Without one, every GL-backed object stays CPU-only.
bool contextAvailable();
void setContextAvailable(bool on);

// Compiles and links a program from GLSL ES 3.00 sources. On a compile or link error it
// logs one line, "Shader <name> failed: <cause>", and returns fallbackProgram(); `ok`
// (when given) says which happened.
unsigned compileProgram(const std::string& name, const char* vertexSrc, const char* fragmentSrc,
                        bool* ok = nullptr);

// A flat-colour program that always links: attribute 0 is the position (vec2 or vec3),
// uniform mat4 uMVP, uniform vec4 uColor. 0 without GL.
unsigned fallbackProgram();

// Logs "GL error 0x.... at <where>" once per distinct (error, where); true when clean.
bool checkError(const char* where);

}  // namespace mw::gl
