// The start-up scenes before the character selection: the logo scene "Logo" (build index
// 0: the animated logo clip, the still logo, the persistent objects) and the loading
// screen "LoadingScreen" (build index 1: waits a moment and loads the selection).
#pragma once
#include <string>

namespace mw {

class World;

constexpr const char* kLogoScene = "Logo";
constexpr int kLogoBuildIndex = 0;
constexpr const char* kLoadingScreenScene = "LoadingScreen";
constexpr int kLoadingScreenBuildIndex = 1;
// The clip under the resource folder.
constexpr const char* kLogoClipPath = "logo/logo.webm";
// Seconds the loading screen shows before it loads the selection.
constexpr float kLoadingScreenWait = 0.5f;

// Off: the logo scene plays no clip (its still logo for one frame, then the loading
// screen), for runs that want to reach the selection at once.
void setLogoClipEnabled(bool on);
// Another file than the packaged clip (tests of damaged clips); "" goes back to it.
void setLogoClipFile(const std::string& path);

void buildLogoScene(World& w);
void buildLoadingScreenScene(World& w);

}  // namespace mw
