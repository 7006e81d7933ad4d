// The FFmpeg reader of video clips (libavformat, libavcodec, libswscale), built as a
// module of its own that VideoClip loads when a clip is opened (engine/video/video_decoder.h).
#include <chrono>
#include <cstring>
#include <memory>
#include <new>

#include "engine/video/video_clip.h"
#include "engine/video/video_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace mw {

namespace {

// The buffer starts zeroed, so it holds a terminated string whatever the call writes.
std::string avError(int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, buf, sizeof buf);
  return buf;
}

using Clock = std::chrono::steady_clock;

// All that one open clip owns. FFmpeg's callbacks keep its address as their opaque pointer, so it
// must not move while the clip is open. Every pointer starts null, which lets the destructor clean
// up after an opening that stopped halfway.
struct State {
  AVFormatContext* fmt = nullptr;
  AVCodecContext* dec = nullptr;
  AVIOContext* io = nullptr;
  SwsContext* sws = nullptr;
  AVPacket* pkt = nullptr;
  AVFrame* frame = nullptr;
  int stream = -1;
  int swsW = 0, swsH = 0, swsFmt = -1;
  // draining: the file is read out and the decoder is giving its last frames. ended: next answers
  // End from then on.
  bool draining = false, ended = false;
  double fps = 25, seconds = 0;
  // Time of the last frame handed out; negative until there is one.
  double lastTime = -1;
  // Bytes read from memory, with the read position.
  std::vector<uint8_t> bytes;
  size_t pos = 0;
  // While opening, the deadline after which FFmpeg is asked to give up.
  Clock::time_point deadline = Clock::time_point::max();
  // What the scaler writes into: rows a whole number of 64 bytes apart with room after
  // the last, since its vector code may write a little past a row's end.
  std::vector<uint8_t> rgba;

  ~State() {
    if (sws) sws_freeContext(sws);
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&dec);
    // The format context goes before io, which it may still use while closing. With custom IO
    // FFmpeg leaves io to its owner, and the buffer is freed through io->buffer because FFmpeg may
    // have replaced the one first given.
    if (fmt) avformat_close_input(&fmt);
    if (io) {
      av_freep(&io->buffer);
      avio_context_free(&io);
    }
  }

  // A non-zero answer makes FFmpeg abandon the operation it is in.
  static int interrupt(void* opaque) {
    auto* st = static_cast<State*>(opaque);
    return Clock::now() > st->deadline ? 1 : 0;
  }
  static int readMem(void* opaque, uint8_t* buf, int size) {
    auto* st = static_cast<State*>(opaque);
    // The end is reported as AVERROR_EOF, not as a read of 0 bytes.
    if (st->pos >= st->bytes.size()) return AVERROR_EOF;
    size_t n = std::min(size_t(size), st->bytes.size() - st->pos);
    std::memcpy(buf, st->bytes.data() + st->pos, n);
    st->pos += n;
    return int(n);
  }
  static int64_t seekMem(void* opaque, int64_t offset, int whence) {
    auto* st = static_cast<State*>(opaque);
    int64_t size = int64_t(st->bytes.size());
    // This request asks for the length only and must leave the position alone.
    if (whence == AVSEEK_SIZE) return size;
    int64_t base = 0;
    switch (whence & ~AVSEEK_FORCE) {
      case SEEK_SET: base = 0; break;
      case SEEK_CUR: base = int64_t(st->pos); break;
      case SEEK_END: base = size; break;
      default: return AVERROR(EINVAL);
    }
    int64_t to = base + offset;
    // A seek to exactly the end is allowed, and the next read gives the end of file. A refused
    // seek leaves the position unchanged.
    if (to < 0 || to > size) return AVERROR(EINVAL);
    st->pos = size_t(to);
    return to;
  }
};

// Use open or openMemory first, then next until it gives End or Error. A failed open drops the
// State, so the size, rate and duration read 0.
class FfmpegDecoder final : public VideoDecoder {
 public:
  bool open(const std::string& path, std::string& error) override;
  bool openMemory(std::vector<uint8_t> bytes, std::string& error) override;
  int width() const override { return isOpen() ? s_->dec->width : 0; }
  int height() const override { return isOpen() ? s_->dec->height : 0; }
  double frameRate() const override { return isOpen() ? s_->fps : 0; }
  double duration() const override { return isOpen() ? s_->seconds : 0; }
  Next next(Image& out, double& seconds, std::string& error) override;

 private:
  bool isOpen() const { return s_ && s_->dec; }
  bool finishOpen(std::string& error);
  std::unique_ptr<State> s_;
};

constexpr int kMaxSide = VideoClip::kMaxSide;
constexpr double kOpenSeconds = VideoClip::kOpenSeconds;
constexpr int kMaxBadPackets = VideoClip::kMaxBadPackets;

bool FfmpegDecoder::open(const std::string& path, std::string& error) {
  av_log_set_level(AV_LOG_QUIET);
  s_ = std::make_unique<State>();
  s_->fmt = avformat_alloc_context();
  if (!s_->fmt) return error = "out of memory", s_.reset(), false;
  // Set before the open call, which may already block on reading.
  s_->fmt->interrupt_callback = {&State::interrupt, s_.get()};
  s_->deadline = Clock::now() + std::chrono::milliseconds(int(kOpenSeconds * 1000));
  // Only plain files: no network protocols or nested playlists from a file's contents.
  s_->fmt->protocol_whitelist = av_strdup("file");
  // The game's clips are WebM: no other demuxer reads a file's contents.
  s_->fmt->format_whitelist = av_strdup("matroska,webm");
  int r = avformat_open_input(&s_->fmt, path.c_str(), nullptr, nullptr);
  if (r < 0) {
    s_->fmt = nullptr;  // freed by a failed open
    error = avError(r);
    s_.reset();
    return false;
  }
  return finishOpen(error);
}

bool FfmpegDecoder::openMemory(std::vector<uint8_t> bytes, std::string& error) {
  av_log_set_level(AV_LOG_QUIET);
  s_ = std::make_unique<State>();
  s_->bytes = std::move(bytes);
  constexpr int kBuf = 32 << 10;
  // Must come from av_malloc, because FFmpeg may free or replace the buffer itself.
  auto* buf = static_cast<uint8_t*>(av_malloc(kBuf));
  s_->io = buf ? avio_alloc_context(buf, kBuf, 0, s_.get(), &State::readMem, nullptr, &State::seekMem) : nullptr;
  s_->fmt = s_->io ? avformat_alloc_context() : nullptr;
  if (!s_->fmt) {
    // Once the io context exists it owns the buffer and ~State frees both; only without it is the
    // buffer freed here.
    if (!s_->io) av_free(buf);
    error = "out of memory";
    s_.reset();
    return false;
  }
  s_->fmt->pb = s_->io;
  // Tells FFmpeg that pb is the caller's, so closing the format context leaves it for ~State.
  s_->fmt->flags |= AVFMT_FLAG_CUSTOM_IO;
  s_->fmt->interrupt_callback = {&State::interrupt, s_.get()};
  s_->deadline = Clock::now() + std::chrono::milliseconds(int(kOpenSeconds * 1000));
  s_->fmt->format_whitelist = av_strdup("matroska,webm");
  int r = avformat_open_input(&s_->fmt, nullptr, nullptr, nullptr);
  if (r < 0) {
    s_->fmt = nullptr;
    error = avError(r);
    s_.reset();
    return false;
  }
  return finishOpen(error);
}

bool FfmpegDecoder::finishOpen(std::string& error) {
  State& s = *s_;
  // Destroys the State, so s is dangling afterwards and each use must return at once. The text is
  // taken by value, so one built from s outlives it.
  auto fail = [&](std::string why) {
    error = std::move(why);
    s_.reset();
    return false;
  };
  // The game's clips are VP8/VP9: no other decoder is opened on a file's contents.
  s.fmt->codec_whitelist = av_strdup("vp8,vp9");
  // Limits how much is read to learn about the streams: 1048576 bytes or two seconds of material.
  s.fmt->probesize = 1 << 20;
  s.fmt->max_analyze_duration = 2 * AV_TIME_BASE;
  int r = avformat_find_stream_info(s.fmt, nullptr);
  if (r < 0) return fail(avError(r));
  const AVCodec* codec = nullptr;
  s.stream = av_find_best_stream(s.fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  if (s.stream < 0 || !codec) return fail("no video stream");
  AVStream* st = s.fmt->streams[s.stream];
  s.dec = avcodec_alloc_context3(codec);
  if (!s.dec) return fail("out of memory");
  if ((r = avcodec_parameters_to_context(s.dec, st->codecpar)) < 0) return fail(avError(r));
  // One thread, so FFmpeg starts no decoding threads of its own.
  s.dec->thread_count = 1;
  if ((r = avcodec_open2(s.dec, codec, nullptr)) < 0) return fail(avError(r));
  if (s.dec->width <= 0 || s.dec->height <= 0 || s.dec->width > kMaxSide || s.dec->height > kMaxSide)
    return fail("picture size " + std::to_string(s.dec->width) + "x" + std::to_string(s.dec->height) + " refused");
  AVRational rate = st->avg_frame_rate.num > 0 ? st->avg_frame_rate : st->r_frame_rate;
  double fps = rate.den > 0 ? av_q2d(rate) : 0;
  // Rates outside the range above 1 and up to 240 become 25: 30000/1001 stays about 29.97, while 0
  // or 1000 is replaced. next uses the rate to step over missing or bad times.
  s.fps = fps > 1 && fps <= 240 ? fps : 25;
  // Stream ticks times the time base: 5000 ticks of 1/1000 are 5 seconds. Failing that the
  // container's length is used, and with neither it stays 0.
  if (st->duration > 0 && st->time_base.den > 0) s.seconds = double(st->duration) * av_q2d(st->time_base);
  else if (s.fmt->duration > 0) s.seconds = double(s.fmt->duration) / AV_TIME_BASE;
  s.pkt = av_packet_alloc();
  s.frame = av_frame_alloc();
  if (!s.pkt || !s.frame) return fail("out of memory");
  // Lifts the deadline. Left in place, it would interrupt the reads in next once the opening time
  // had passed.
  s.deadline = Clock::time_point::max();
  return true;
}

// Asks the decoder for a frame first and feeds it another packet only when it has none ready,
// since one packet need not give exactly one frame. The count of bad packets starts anew with each
// call.
VideoDecoder::Next FfmpegDecoder::next(Image& out, double& seconds, std::string& error) {
  if (!isOpen()) return error = "not open", Next::Error;
  State& s = *s_;
  if (s.ended) return Next::End;
  int bad = 0;
  for (;;) {
    int r = avcodec_receive_frame(s.dec, s.frame);
    if (r == 0) {
      AVFrame* f = s.frame;
      if (f->width != s.dec->width || f->height != s.dec->height || f->width <= 0 || f->height <= 0 ||
          f->width > kMaxSide || f->height > kMaxSide) {
        av_frame_unref(f);
        return error = "picture size changed", Next::Error;
      }
      // The scaler is kept from frame to frame and rebuilt only when the size or pixel format
      // differs.
      if (!s.sws || s.swsW != f->width || s.swsH != f->height || s.swsFmt != f->format) {
        if (s.sws) sws_freeContext(s.sws);
        s.sws = sws_getContext(f->width, f->height, AVPixelFormat(f->format), f->width, f->height, AV_PIX_FMT_RGBA,
                               SWS_BILINEAR, nullptr, nullptr, nullptr);
        s.swsW = f->width;
        s.swsH = f->height;
        s.swsFmt = f->format;
        if (!s.sws) {
          av_frame_unref(f);
          return error = "unsupported pixel format", Next::Error;
        }
      }
      out.width = f->width;
      out.height = f->height;
      // Rounds the row up to 64 bytes: a width of 100 gives a row of 400 and a pitch of 448.
      const size_t row = size_t(f->width) * 4, pitch = (row + 63) / 64 * 64;
      const size_t h = size_t(f->height);
      s.rgba.resize(pitch * (h + 1));
      uint8_t* dst[4] = {s.rgba.data(), nullptr, nullptr, nullptr};
      int dstStride[4] = {int(pitch), 0, 0, 0};
      sws_scale(s.sws, f->data, f->linesize, 0, f->height, dst, dstStride);
      // Rows come top first; the picture keeps row 0 at the bottom.
      out.rgba.resize(row * h);
      // Turns the picture over and drops the padding: scaler row 0 goes to row h - 1, packed
      // without gaps.
      for (size_t y = 0; y < h; ++y) std::memcpy(&out.rgba[(h - 1 - y) * row], &s.rgba[y * pitch], row);
      AVStream* st = s.fmt->streams[s.stream];
      int64_t ts = f->best_effort_timestamp;
      // Times count from the stream's start: with a start of 7 and ticks of 1/1000, a stamp of
      // 1007 is 1 second.
      int64_t start = st->start_time == AV_NOPTS_VALUE ? 0 : st->start_time;
      double t = ts != AV_NOPTS_VALUE && st->time_base.den > 0 ? double(ts - start) * av_q2d(st->time_base)
                                                              : s.lastTime + 1.0 / s.fps;
      // A damaged stream may give times that jump back or far ahead: keep them moving
      // forward at most a second past the last.
      if (!(t > s.lastTime)) t = s.lastTime + 1.0 / s.fps;
      if (s.lastTime >= 0 && t > s.lastTime + 1.0) t = s.lastTime + 1.0 / s.fps;
      // The first frame has nothing to be compared with, so it is held between 0 and 1 second.
      if (s.lastTime < 0) t = std::max(0.0, std::min(t, 1.0));
      s.lastTime = t;
      seconds = t;
      av_frame_unref(f);
      return Next::Frame;
    }
    if (r == AVERROR_EOF) {
      s.ended = true;
      return Next::End;
    }
    if (r != AVERROR(EAGAIN)) {
      if (++bad > kMaxBadPackets) return error = avError(r), Next::Error;
    }
    // After the flush no packets are left to feed, so anything but a frame ends the clip; this
    // also keeps the loop from running on.
    if (s.draining) {
      s.ended = true;
      return Next::End;
    }
    r = av_read_frame(s.fmt, s.pkt);
    // A failed read counts as the end of the file. The null packet makes the decoder give out the
    // frames it still holds.
    if (r < 0) {
      s.draining = true;
      avcodec_send_packet(s.dec, nullptr);
      continue;
    }
    // Packets of other streams, such as sound, are dropped. A packet the decoder refuses is
    // skipped and counted, and decoding goes on until there are too many.
    if (s.pkt->stream_index == s.stream) {
      r = avcodec_send_packet(s.dec, s.pkt);
      if (r < 0 && r != AVERROR(EAGAIN) && ++bad > kMaxBadPackets) {
        av_packet_unref(s.pkt);
        return error = avError(r), Next::Error;
      }
    }
    av_packet_unref(s.pkt);
  }
}

}  // namespace
}  // namespace mw

// C linkage gives the function a plain name that the loader of the module can look up. The caller
// owns the decoder; null means no memory, as nothrow keeps an allocation failure from throwing
// across the module's border.
extern "C" __attribute__((visibility("default"))) mw::VideoDecoder* mw_make_video_decoder() {
  return new (std::nothrow) mw::FfmpegDecoder();
}
