// The selfie mode's cost: the pose workshop's frame at 1080 x 1920 with the camera feed
// taking a new picture every frame (the conversion from the sensor's YUYV and the
// texture's upload included), beside the plain pose frame; and the conversions alone.
#include <turbojpeg.h>
#include <time.h>

#include "bench/bench_platform.h"
#include "content/scenes.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/render/camera_texture.h"
#include "game/navigation/MenusAnimationsManager.h"
#include "game/photo/PoseBackgroundManager.h"
#include "platform/sdl/v4l2_camera.h"

namespace mw {
namespace {

double processCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// A webcam that has a new YUYV picture at every read: what the desktop's camera does
// with each one (the conversion into the caller's memory) at the device's size.
struct YuyvCamera : CameraService {
  int w, h;
  std::vector<uint8_t> yuyv;
  long reads = 0;
  YuyvCamera(int width, int height) : w(width), h(height), yuyv(size_t(width) * height * 2) {
    for (size_t i = 0; i < yuyv.size(); ++i) yuyv[i] = uint8_t((i * 7) % 220 + 16);
  }
  struct Stream : CameraStream {
    YuyvCamera& c;
    explicit Stream(YuyvCamera& cam) : c(cam) {}
    CameraFormat format() const override { return {c.w, c.h, 0, false}; }
    bool readFrame(uint8_t* rgba, size_t bytes, double& t) override {
      if (bytes < size_t(c.w) * c.h * 4) return false;
      c.yuyv[size_t(c.reads % 1000)] ^= 0x10;  // a different picture each time
      v4l2::yuyvToRgba(c.yuyv.data(), size_t(c.w) * 2, c.w, c.h, rgba);
      t = double(++c.reads) / 30.0;
      return true;
    }
  };
  std::vector<CameraDeviceInfo> devices() override { return {{"Bench webcam", true}}; }
  std::unique_ptr<CameraStream> open(const std::string&) override { return std::make_unique<Stream>(*this); }
};

struct Running {
  bench::BenchPlatform plat;
  YuyvCamera cam{1280, 720};
  std::unique_ptr<Engine> engine;
  MenusAnimationsManager* nav = nullptr;
  Running() {
    plat.step = 1.0 / 60.0;
    plat.gl = true;
    plat.cameraService = &cam;
    engine = std::make_unique<Engine>(plat, EngineOptions{true, 1.0f / 60.0f});
    registerAllScenes(engine->world());
    engine->world().loadScene("Tobrik");
    for (int i = 0; i < 120; ++i) engine->frame({}, {});
    nav = dynamic_cast<MenusAnimationsManager*>(engine->world().findComponentByType("MenusAnimationsManager"));
    if (nav) nav->GoToWorkShop(3);
    for (int i = 0; i < 180; ++i) engine->frame({}, {});
  }
};

// 0: the plain pose frame; 1: the selfie frame with the feed live.
void BM_PoseFrame1080x1920(benchmark::State& st) {
  if (!bench::glContext()) return st.SkipWithError("no GL ES context");
  Running r;
  if (!r.nav || r.nav->ActualWorkshop != 3) return st.SkipWithError("the pose workshop did not open");
  const bool selfie = st.range(0) == 1;
  st.SetLabel(selfie ? "selfie, feed 1280x720 every frame" : "pose");
  if (selfie) {
    GameObject* panel = r.engine->world().findIncludingInactive("NewPosePanel");
    auto* pose = panel ? panel->getComponent<PoseBackgroundManager>() : nullptr;
    if (!pose) return st.SkipWithError("no pose workshop");
    pose->ClickOnSelfieStick();
    for (int i = 0; i < 120; ++i) r.engine->frame({}, {});  // the glide to the selfie view ends
    if (!r.nav->B_SelfieOn) return st.SkipWithError("the selfie mode did not start");
  }
  long reads0 = r.cam.reads;
  double cpu0 = processCpuMs();
  for (auto _ : st) {
    r.engine->frame({}, {});
    bench::finishFrame();
  }
  st.counters["cpu_ms_all_threads"] = (processCpuMs() - cpu0) / double(std::max<int64_t>(1, st.iterations()));
  st.counters["feed_pictures_per_frame"] = double(r.cam.reads - reads0) / double(std::max<int64_t>(1, st.iterations()));
}

// The feed's CPU part alone: a new picture converted into the texture's pixels and the
// region marked for its upload (no GL), at a webcam's sizes.
void BM_FeedPictureYuyv(benchmark::State& st) {
  YuyvCamera cam(int(st.range(0)), int(st.range(1)));
  CameraTexture tex(cam, "Bench webcam");
  tex.Play();
  for (auto _ : st) benchmark::DoNotOptimize(tex.update());
  st.SetLabel(std::to_string(st.range(0)) + "x" + std::to_string(st.range(1)));
}

void BM_MjpegToRgba(benchmark::State& st) {
  const int w = int(st.range(0)), h = int(st.range(1));
  std::vector<uint8_t> rgb(size_t(w) * h * 3);
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = uint8_t((i / 3 % size_t(w)) * 255 / size_t(w));
  tjhandle tj = tjInitCompress();
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  tjCompress2(tj, rgb.data(), w, w * 3, h, TJPF_RGB, &jpeg, &size, TJSAMP_422, 85, 0);
  std::vector<uint8_t> out(size_t(w) * h * 4);
  for (auto _ : st) benchmark::DoNotOptimize(v4l2::jpegToRgba(jpeg, size, w, h, out.data()));
  tjFree(jpeg);
  tjDestroy(tj);
  st.SetLabel(std::to_string(w) + "x" + std::to_string(h));
}

}  // namespace
}  // namespace mw

BENCHMARK(mw::BM_PoseFrame1080x1920)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(mw::BM_FeedPictureYuyv)->Args({640, 480})->Args({1280, 720})->Unit(benchmark::kMicrosecond);
BENCHMARK(mw::BM_MjpegToRgba)->Args({640, 480})->Args({1280, 720})->Unit(benchmark::kMicrosecond);
