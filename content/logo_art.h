// The studio's animated logo, drawn by code: a round mug-faced blob drops in and lands
// with a squash, opens its eyes, grins and winks while the name pops in below it,
// letter by letter. The clip tool (tools/make_logo_clip.cpp) encodes these frames into
// assets/logo/; the logo scene shows the last frame as its still logo.
#pragma once

#include "engine/render/image.h"

namespace mw {

constexpr float kLogoSeconds = 3.0f;
constexpr int kLogoFramesPerSecond = 30;

// The flat colour behind the logo in the clip (the logo scene's background).
constexpr unsigned kLogoBackgroundRgb = 0xffeef0;
// The logo at `seconds` from its start (past the end: the last frame), size x size, on
// its background colour or (`clear`) on nothing.
Image drawStudioLogo(int size, float seconds, bool clear = false);

}  // namespace mw
