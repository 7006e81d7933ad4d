// GLSL ES 3.00 sources of the renderer's programs: the lit (toon) and unlit mesh
// programs, the skybox gradient and the interface quads. Text only; the GL device builds them.
#pragma once

namespace mw::shaders {

extern const char* const kMeshVs;   // position, normal, uv, colour; world position and normal out
extern const char* const kToonVs;   // as kMeshVs, with the per-vertex light terms of kToonFs
extern const char* const kToonFs;   // friendly cartoon light
extern const char* const kUnlitFs;  // colour × texture, alpha kept unless opaque
extern const char* const kSkyVs;    // one full-screen triangle, no vertex buffer
extern const char* const kSkyFs;    // a soft vertical gradient
extern const char* const kUiVs;     // interface vertices in screen pixels
extern const char* const kUiFs;     // colour × texture, or × coverage for text

}  // namespace mw::shaders
