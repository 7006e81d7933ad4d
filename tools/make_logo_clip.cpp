// Makes the logo clip the logo scene plays: every frame of the studio's animated logo
// (content/logo_art) encoded as VP9 in WebM with libavcodec's libvpx encoder, written
// whole or not at all. The game only decodes; the clip is kept in assets/logo/.
//   mugwrinkle-logo-clip [OUT.webm] [SIZE]   (default assets/logo/logo.webm, 720)
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "content/logo_art.h"

namespace {

// Draws the logo frame by frame as RGBA, converts each picture to planar YUV, and passes it
// through the encoder to the muxer, which writes to a side file. One frame and one packet are
// reused throughout. The order is fixed: the encoder opens before its parameters are copied to the
// stream, the header precedes the packets, and the encoder is flushed before the trailer. Only
// then does the side file take the final name.
int fail(const std::string& why) {
  std::fprintf(stderr, "mugwrinkle-logo-clip: %s\n", why.c_str());
  return 1;
}

std::string avError(int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, buf, sizeof buf);
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out = argc > 1 ? argv[1] : std::string(MW_SOURCE_DIR) + "/assets/logo/logo.webm";
  int size = argc > 2 ? std::atoi(argv[2]) : 720;
  // Text that is not a number parses as 0 and is refused here too. The size must be even because
  // 4:2:0 halves the chroma planes: 720 gives 360x360.
  if (size < 64 || size > 2048 || size % 2) return fail("SIZE must be even, 64 to 2048");
  std::string tmp = out + ".tmp";

  av_log_set_level(AV_LOG_ERROR);
  const AVCodec* codec = avcodec_find_encoder_by_name("libvpx-vp9");
  if (!codec) return fail("this FFmpeg has no libvpx-vp9 encoder");
  AVFormatContext* fmt = nullptr;
  // The muxer is named outright because the .tmp ending would not reveal the format.
  int r = avformat_alloc_output_context2(&fmt, nullptr, "webm", tmp.c_str());
  if (r < 0 || !fmt) return fail("webm muxer: " + avError(r));
  AVStream* st = avformat_new_stream(fmt, nullptr);
  AVCodecContext* enc = avcodec_alloc_context3(codec);
  enc->width = enc->height = size;
  enc->pix_fmt = AV_PIX_FMT_YUV420P;
  // One tick is one frame, so the frame index serves directly as its timestamp.
  enc->time_base = AVRational{1, mw::kLogoFramesPerSecond};
  enc->framerate = AVRational{mw::kLogoFramesPerSecond, 1};
  enc->gop_size = mw::kLogoFramesPerSecond;
  // With libvpx, a zero bit rate makes crf a constant-quality target; a nonzero one would cap the
  // rate.
  enc->bit_rate = 0;
  av_opt_set(enc->priv_data, "crf", "30", 0);
  av_opt_set(enc->priv_data, "deadline", "good", 0);
  av_opt_set(enc->priv_data, "cpu-used", "2", 0);
  if (fmt->oformat->flags & AVFMT_GLOBALHEADER) enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if ((r = avcodec_open2(enc, codec, nullptr)) < 0) return fail("encoder: " + avError(r));
  avcodec_parameters_from_context(st->codecpar, enc);
  st->time_base = enc->time_base;
  st->avg_frame_rate = enc->framerate;
  if ((r = avio_open(&fmt->pb, tmp.c_str(), AVIO_FLAG_WRITE)) < 0) return fail(tmp + ": " + avError(r));
  if ((r = avformat_write_header(fmt, nullptr)) < 0) return fail("header: " + avError(r));

  SwsContext* sws = sws_getContext(size, size, AV_PIX_FMT_RGBA, size, size, AV_PIX_FMT_YUV420P, SWS_BICUBIC,
                                   nullptr, nullptr, nullptr);
  AVFrame* frame = av_frame_alloc();
  frame->format = enc->pix_fmt;
  frame->width = frame->height = size;
  av_frame_get_buffer(frame, 0);
  AVPacket* pkt = av_packet_alloc();
  // Moves every finished packet to the muxer. EAGAIN means the encoder wants more input and EOF
  // that the flush is complete, so both count as success.
  auto drain = [&]() -> int {
    for (;;) {
      int e = avcodec_receive_packet(enc, pkt);
      if (e == AVERROR(EAGAIN) || e == AVERROR_EOF) return 0;
      if (e < 0) return e;
      // Writing the header may have changed the stream's time base, so the encoder's ticks are
      // converted.
      av_packet_rescale_ts(pkt, enc->time_base, st->time_base);
      pkt->stream_index = st->index;
      if ((e = av_interleaved_write_frame(fmt, pkt)) < 0) return e;
    }
  };
  int frames = int(mw::kLogoSeconds * float(mw::kLogoFramesPerSecond));
  for (int i = 0; i < frames; ++i) {
    mw::Image img = mw::drawStudioLogo(size, float(i) / float(mw::kLogoFramesPerSecond));
    // The encoder may still hold the previous picture's buffer; this gives the frame its own
    // before it is overwritten.
    av_frame_make_writable(frame);
    // The picture keeps row 0 at the bottom; the video's first row is the top.
    const uint8_t* src[4] = {img.rgba.data() + size_t(size) * 4 * size_t(size - 1), nullptr, nullptr, nullptr};
    // The negative stride walks upwards from the last row in memory: at size 720, from byte
    // 2070720 in steps of -2880.
    int srcStride[4] = {-size * 4, 0, 0, 0};
    sws_scale(sws, src, srcStride, 0, size, frame->data, frame->linesize);
    frame->pts = i;
    if ((r = avcodec_send_frame(enc, frame)) < 0 || (r = drain()) < 0) return fail("encoding: " + avError(r));
  }
  // A null frame starts the flush, releasing packets the encoder held back for lookahead.
  avcodec_send_frame(enc, nullptr);
  if ((r = drain()) < 0) return fail("encoding: " + avError(r));
  av_write_trailer(fmt);
  avio_closep(&fmt->pb);
  av_packet_free(&pkt);
  av_frame_free(&frame);
  sws_freeContext(sws);
  avcodec_free_context(&enc);
  avformat_free_context(fmt);
  if (std::rename(tmp.c_str(), out.c_str()) != 0) return fail("cannot rename " + tmp + " to " + out);
  std::printf("mugwrinkle-logo-clip: %s, %d frames of %dx%d at %d fps\n", out.c_str(), frames, size, size,
              mw::kLogoFramesPerSecond);
  return 0;
}
