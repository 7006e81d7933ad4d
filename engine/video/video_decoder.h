// What a video clip's reader does, behind VideoClip: the FFmpeg one lives in a module of
// its own (libmw_video_ffmpeg.so, engine/video/ffmpeg_decoder.cpp), loaded when a clip is
// opened and let go with the last one, so that a run that plays no clip never maps the
// codec libraries (a hundred and more shared objects, about 25 MB resident).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/image.h"

namespace mw {

class VideoDecoder {
 public:
  enum class Next { Frame, End, Error };
  virtual ~VideoDecoder() = default;
  // As VideoClip's: false with a reason, and nothing open.
  virtual bool open(const std::string& path, std::string& error) = 0;
  virtual bool openMemory(std::vector<uint8_t> bytes, std::string& error) = 0;
  virtual int width() const = 0;
  virtual int height() const = 0;
  virtual double frameRate() const = 0;
  virtual double duration() const = 0;
  virtual Next next(Image& out, double& seconds, std::string& error) = 0;
};

}  // namespace mw

// The module's one entry: a fresh reader, nothing open yet (null when out of memory).
extern "C" mw::VideoDecoder* mw_make_video_decoder();
#define MW_VIDEO_DECODER_ENTRY "mw_make_video_decoder"
