// A video file read with FFmpeg (libavformat, libavcodec, libswscale): opened from a
// path or from bytes in memory, its first video stream decoded frame by frame into RGBA
// pictures with their presentation times. Anything wrong with the file (missing,
// damaged, no video, too big, too slow to probe) is an error with a reason, never a hang.
// The reader is a module loaded by the first open clip and let go with the last
// (video_decoder.h); a module that cannot be loaded is an error of the open.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "engine/video/video_decoder.h"

namespace mw {

class VideoClip {
 public:
  // Pictures larger than this on either side are refused (a logo clip is far smaller).
  static constexpr int kMaxSide = 4096;
  // Opening and probing a file may take this long before it counts as damaged.
  static constexpr double kOpenSeconds = 2.0;
  // A decode that keeps failing gives up after this many packets in a row.
  static constexpr int kMaxBadPackets = 64;

  VideoClip();
  ~VideoClip();
  VideoClip(const VideoClip&) = delete;
  VideoClip& operator=(const VideoClip&) = delete;

  bool open(const std::string& path, std::string& error);
  bool openMemory(std::vector<uint8_t> bytes, std::string& error);
  bool isOpen() const;
  void close();

  int width() const;
  int height() const;
  // Frames per second from the stream (25 when it says nothing usable).
  double frameRate() const;
  // Seconds, when the container knows; 0 otherwise.
  double duration() const;

  using Next = VideoDecoder::Next;
  // The next picture (row 0 at the bottom) and its time in seconds from the clip's start.
  Next next(Image& out, double& seconds, std::string& error);

 private:
  struct Module;
  bool start(std::string& error);
  // The module first, so that the reader it made goes before it.
  std::shared_ptr<Module> module_;
  std::unique_ptr<VideoDecoder> d_;
};

}  // namespace mw
