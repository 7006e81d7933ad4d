// libFuzzer target for the logo clip's reader (the FFmpeg module's decoder, linked in):
// any bytes, probed by FFmpeg's own format detection, must end in an error or in a few
// pictures of the size the clip announced, never a crash, a hang or unbounded memory.
// fuzz-sources: engine/video/ffmpeg_decoder.cpp
// fuzz-libs: -lavformat -lavcodec -lavutil -lswscale
// fuzz-max-len: 65536
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/video/video_clip.h"
#include "engine/video/video_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::unique_ptr<mw::VideoDecoder> clip(mw_make_video_decoder());
  std::string error;
  if (!clip->openMemory(std::vector<uint8_t>(data, data + size), error)) {
    if (error.empty() || clip->width() != 0) __builtin_trap();
    return 0;
  }
  if (clip->width() <= 0 || clip->height() <= 0 || clip->width() > mw::VideoClip::kMaxSide ||
      clip->height() > mw::VideoClip::kMaxSide)
    __builtin_trap();
  mw::Image img;
  double t = 0, last = -1;
  for (int i = 0; i < 8; ++i) {
    mw::VideoDecoder::Next n = clip->next(img, t, error);
    if (n != mw::VideoDecoder::Next::Frame) break;
    if (img.width != clip->width() || img.height != clip->height()) __builtin_trap();
    if (img.rgba.size() != size_t(img.width) * size_t(img.height) * 4) __builtin_trap();
    if (!(t > last)) __builtin_trap();  // times only move forward
    last = t;
  }
  return 0;
}
