/*
 * Finds the Linux video capture nodes, opens one by its device name and delivers its newest
 * picture as RGBA. V4l2Camera maps names to node paths and hands a path to V4l2Stream, which
 * agrees on a format with the driver, maps its buffers and starts streaming. From then on buffers
 * circulate: the driver fills them, readFrame takes them out, converts the newest and queues them
 * again. YUYV is converted here, MJPEG goes through TurboJPEG.
 */
#include "platform/sdl/v4l2_camera.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/services_recorder.h"

namespace mw {

namespace v4l2 {

namespace {
inline uint8_t clamp8(int v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }

// One pixel from its brightness term and the pair's three colour terms (BT.601, studio
// range, 8.8 fixed point).
inline void putPixel(uint8_t* d, int c, int rv, int guv, int bu) {
  // The shift drops the 8 fraction bits, and the 128 inside c makes it round. Y 235 without colour
  // gives 298 * 219 + 128 = 65390, which is 255 after the shift; Y 255 gives 278, so the clamp is
  // needed.
  d[0] = clamp8((c + rv) >> 8);
  d[1] = clamp8((c + guv) >> 8);
  d[2] = clamp8((c + bu) >> 8);
  d[3] = 255;
}
}  // namespace

void yuyvToRgba(const uint8_t* yuyv, size_t stride, int width, int height, uint8_t* rgba) {
  // Every two pixels share one U and one V: Y0 U Y1 V. The loop over whole pairs has no
  // branch inside, so the compiler can vectorise it; an odd last pixel is done apart.
  const int pairs = width / 2;
  for (int y = 0; y < height; ++y) {
    // Source rows may carry padding, so they advance by stride; output rows are packed at width *
    // 4.
    const uint8_t* __restrict s = yuyv + size_t(y) * stride;
    uint8_t* __restrict d = rgba + size_t(y) * size_t(width) * 4;
    for (int p = 0; p < pairs; ++p) {
      const uint8_t* q = s + p * 4;
      uint8_t* o = d + p * 8;
      const int u = q[1] - 128, v = q[3] - 128;
      // Worked example, Y 81, U 90, V 240: u is -38, v is 112 and c is 19498. Red is (19498 +
      // 45808) >> 8 = 255, green 2 >> 8 = 0, and blue -110 >> 8 = -1, clamped to 0.
      const int rv = 409 * v, guv = -100 * u - 208 * v, bu = 516 * u;
      putPixel(o, 298 * (q[0] - 16) + 128, rv, guv, bu);
      putPixel(o + 4, 298 * (q[2] - 16) + 128, rv, guv, bu);
    }
    // At width 5 there are two pairs; the last pixel takes its brightness from source byte 8 and
    // lands at output byte 16.
    if (width % 2) {
      const uint8_t* q = s + pairs * 4;
      const int u = q[1] - 128, v = q[3] - 128;
      putPixel(d + pairs * 8, 298 * (q[0] - 16) + 128, 409 * v, -100 * u - 208 * v, 516 * u);
    }
  }
}

// The header is read first because rgba has room only for the agreed size: a picture of other
// dimensions is refused before a pixel is written.
bool jpegToRgba(const uint8_t* jpeg, size_t bytes, int width, int height, uint8_t* rgba) {
  tjhandle tj = tjInitDecompress();
  if (!tj) return false;
  int w = 0, h = 0, sub = 0, space = 0;
  bool ok = tjDecompressHeader3(tj, jpeg, static_cast<unsigned long>(bytes), &w, &h, &sub, &space) == 0 &&
            w == width && h == height &&
            tjDecompress2(tj, jpeg, static_cast<unsigned long>(bytes), rgba, width, width * 4, height, TJPF_RGBA,
                          TJFLAG_FASTDCT) == 0;
  tjDestroy(tj);
  return ok;
}

}  // namespace v4l2

namespace {

// A signal can interrupt an ioctl before it has done its work; that is no failure, so the call is
// repeated.
int xioctl(int fd, unsigned long req, void* arg) {
  int r;
  do r = ioctl(fd, req, arg);
  while (r < 0 && errno == EINTR);
  return r;
}

// A capture node: its name, or "" when the node does not capture video by streaming.
std::string captureName(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return "";
  v4l2_capability cap{};
  std::string name;
  if (xioctl(fd, VIDIOC_QUERYCAP, &cap) == 0) {
    // capabilities describes the whole device, device_caps just this node. One webcam may own
    // several nodes, some of which don't capture pictures.
    uint32_t caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
    if ((caps & V4L2_CAP_VIDEO_CAPTURE) && (caps & V4L2_CAP_STREAMING))
      name.assign(reinterpret_cast<const char*>(cap.card), strnlen(reinterpret_cast<const char*>(cap.card), sizeof cap.card));
  }
  ::close(fd);
  return name;
}

// Owns the descriptor and the mappings. When start fails halfway, the destructor releases whatever
// was acquired up to then.
class V4l2Stream : public CameraStream {
 public:
  V4l2Stream(ServicesRecorder& rec, std::string name) : rec_(rec), name_(std::move(name)) {}
  ~V4l2Stream() override {
    // Streaming stops before the buffers are unmapped, so the driver is no longer filling them.
    if (fd_ >= 0) {
      v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
      xioctl(fd_, VIDIOC_STREAMOFF, &type);
    }
    for (auto& b : buffers_)
      if (b.data != MAP_FAILED) munmap(b.data, b.length);
    if (fd_ >= 0) ::close(fd_);
    rec_.note("camera", {{"op", "close"}, {"device", name_}});
  }

  // Opens and starts streaming; "" on success, else why not.
  std::string start(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return std::string("cannot open ") + path + ": " + std::strerror(errno);
    // YUYV when the device has it (no decoding), else MJPEG.
    bool yuyv = false, mjpeg = false;
    v4l2_fmtdesc fd{};
    fd.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    for (fd.index = 0; xioctl(fd_, VIDIOC_ENUM_FMT, &fd) == 0; ++fd.index) {
      yuyv |= fd.pixelformat == V4L2_PIX_FMT_YUYV;
      mjpeg |= fd.pixelformat == V4L2_PIX_FMT_MJPEG;
    }
    if (!yuyv && !mjpeg) return "neither YUYV nor MJPEG";
    v4l2_format f{};
    f.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    f.fmt.pix.width = 640;
    f.fmt.pix.height = 480;
    f.fmt.pix.pixelformat = yuyv ? V4L2_PIX_FMT_YUYV : V4L2_PIX_FMT_MJPEG;
    f.fmt.pix.field = V4L2_FIELD_NONE;
    // The size and format are a wish: the driver may change them in f, so what follows reads the
    // values back from there.
    if (xioctl(fd_, VIDIOC_S_FMT, &f) < 0) return std::string("VIDIOC_S_FMT: ") + std::strerror(errno);
    pixel_ = f.fmt.pix.pixelformat;
    if (pixel_ != V4L2_PIX_FMT_YUYV && pixel_ != V4L2_PIX_FMT_MJPEG) return "the device took another pixel format";
    if (f.fmt.pix.width == 0 || f.fmt.pix.height == 0 || f.fmt.pix.width > 8192 || f.fmt.pix.height > 8192)
      return "a picture size out of range";
    format_.width = int(f.fmt.pix.width);
    format_.height = int(f.fmt.pix.height);
    // The driver may report 0 bytes per line, as for compressed formats; a YUYV row needs at least
    // 2 bytes per pixel, 1280 at width 640.
    stride_ = std::max<size_t>(f.fmt.pix.bytesperline, size_t(format_.width) * 2);
    format_.rotation = 0;
    format_.mirrored = false;  // rows come top-down

    v4l2_requestbuffers req{};
    req.count = 4;
    req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    req.memory = V4L2_MEMORY_MMAP;
    // The driver may grant another count than 4. With at least two, one can be filled while
    // readFrame holds the other.
    if (xioctl(fd_, VIDIOC_REQBUFS, &req) < 0 || req.count < 2) return "no memory-mapped buffers";
    for (uint32_t i = 0; i < req.count; ++i) {
      v4l2_buffer b{};
      b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
      b.memory = V4L2_MEMORY_MMAP;
      b.index = i;
      if (xioctl(fd_, VIDIOC_QUERYBUF, &b) < 0) return "VIDIOC_QUERYBUF failed";
      void* p = mmap(nullptr, b.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, b.m.offset);
      // Stored before the check so that positions in buffers_ match the driver's indices; the
      // destructor skips a failed entry.
      buffers_.push_back({p, b.length});
      if (p == MAP_FAILED) return "mmap failed";
      if (xioctl(fd_, VIDIOC_QBUF, &b) < 0) return "VIDIOC_QBUF failed";
    }
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (xioctl(fd_, VIDIOC_STREAMON, &type) < 0) return std::string("VIDIOC_STREAMON: ") + std::strerror(errno);
    rec_.note("camera", {{"op", "open"}, {"device", name_}, {"width", format_.width}, {"height", format_.height},
                         {"format", pixel_ == V4L2_PIX_FMT_YUYV ? "YUYV" : "MJPEG"}});
    return "";
  }

  CameraFormat format() const override { return format_; }

  bool readFrame(uint8_t* rgba, size_t bytes, double& timestamp) override {
    // For 640 x 480 the caller must bring at least 1,228,800 bytes.
    if (!rgba || bytes < size_t(format_.width) * size_t(format_.height) * 4) return false;
    // Take every picture that came, keep the newest, give the others straight back.
    v4l2_buffer newest{};
    bool have = false;
    for (;;) {
      v4l2_buffer b{};
      b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
      b.memory = V4L2_MEMORY_MMAP;
      if (xioctl(fd_, VIDIOC_DQBUF, &b) < 0) break;  // EAGAIN: nothing more now
      // With three pictures waiting, the first two go back to the driver and the third is
      // converted, so a slow reader doesn't fall behind.
      if (have) xioctl(fd_, VIDIOC_QBUF, &newest);
      newest = b;
      have = true;
    }
    if (!have) return false;
    bool ok = false;
    if (newest.index < buffers_.size() && !(newest.flags & V4L2_BUF_FLAG_ERROR)) {
      const uint8_t* src = static_cast<const uint8_t*>(buffers_[newest.index].data);
      size_t used = std::min<size_t>(newest.bytesused, buffers_[newest.index].length);
      if (pixel_ == V4L2_PIX_FMT_YUYV) {
        // A short picture is dropped, as converting it would read past the valid data: 640 x 480
        // at stride 1280 needs 614,400 bytes.
        if (used >= stride_ * size_t(format_.height)) {
          v4l2::yuyvToRgba(src, stride_, format_.width, format_.height, rgba);
          ok = true;
        }
      } else {
        ok = used > 0 && v4l2::jpegToRgba(src, used, format_.width, format_.height, rgba);
      }
    }
    timestamp = double(newest.timestamp.tv_sec) + double(newest.timestamp.tv_usec) * 1e-6;
    // Given back only after the conversion, since the driver may overwrite it from here on.
    // Damaged pictures go back too, or the driver would run out of buffers.
    xioctl(fd_, VIDIOC_QBUF, &newest);
    return ok;
  }

 private:
  struct Buffer {
    void* data;
    size_t length;
  };
  ServicesRecorder& rec_;
  std::string name_;
  int fd_ = -1;
  uint32_t pixel_ = 0;
  size_t stride_ = 0;
  CameraFormat format_;
  std::vector<Buffer> buffers_;
};

}  // namespace

V4l2Camera::V4l2Camera(ServicesRecorder& rec, std::function<void(const std::string&)> log, bool front, std::string folder)
    : rec_(rec), log_(std::move(log)), front_(front), folder_(std::move(folder)) {}

std::vector<CameraDeviceInfo> V4l2Camera::devices() {
  rec_.query("cameraDevices");
  namespace fs = std::filesystem;
  std::vector<std::string> nodes;
  std::error_code ec;
  // With ec a missing folder yields an empty list instead of an exception.
  for (auto& e : fs::directory_iterator(folder_, ec)) {
    std::string n = e.path().filename().string();
    if (n.rfind("video", 0) == 0) nodes.push_back(n);
  }
  // video2 before video10
  std::sort(nodes.begin(), nodes.end(), [](const std::string& a, const std::string& b) {
    // Shorter names first puts the numbers in order; plain text order would place video10 ahead of
    // video2.
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
  paths_.clear();
  std::vector<CameraDeviceInfo> out;
  for (const std::string& n : nodes) {
    std::string path = folder_ + "/" + n;
    std::string name = captureName(path);
    if (name.empty()) continue;
    if (paths_.count(name)) name += " (" + n + ")";  // two of the same model
    paths_[name] = path;
    out.push_back({name, front_});
  }
  return out;
}

std::unique_ptr<CameraStream> V4l2Camera::open(const std::string& name) {
  // The list is read here only while it is empty; a camera plugged in later is found after another
  // devices call.
  if (paths_.empty()) devices();
  auto it = paths_.find(name);
  if (it == paths_.end()) {
    if (log_) log_("Camera: no device named '" + name + "'");
    return nullptr;
  }
  auto s = std::make_unique<V4l2Stream>(rec_, name);
  std::string why = s->start(it->second);
  if (!why.empty()) {
    if (log_) log_("Camera: '" + name + "' could not stream: " + why);
    return nullptr;
  }
  return s;
}

}  // namespace mw
