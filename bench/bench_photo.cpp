// The photo at 1080 x 1920 on GL, on the real scene in the pose workshop: the frames from
// the capture's press until the editor shows the photo (the read-back of the drawn frame
// is in one of them; the PNG encoding and the file write run on the writer thread
// meanwhile), and the frames from the share's press until the interface is back (the read
// of the editor screen, two pictures handed to the writer), each beside a plain frame of
// the same screen; and the writer thread's own job for one photo: the RGB PNG encoding
// alone, and the whole gallery save (encode and write the file).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

#include <unistd.h>

#include "bench/bench_platform.h"
#include "content/scenes.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/render/renderer.h"
#include "game/core/GameManagerScript.h"
#include "game/navigation/MenusAnimationsManager.h"
#include "game/photo/CameraUIManager.h"
#include "platform/background_writer.h"
#include "platform/gallery.h"
#include "platform/png_file.h"

namespace mw {
namespace {

namespace fs = std::filesystem;

struct BenchPlatform : bench::BenchPlatform {
  BenchPlatform() {
    step = 1.0 / 60.0;
    galleryDir = (fs::temp_directory_path() / ("mw-bench-gallery-" + std::to_string(::getpid()))).string();
  }
  ~BenchPlatform() override {
    flushPictures();
    std::error_code ec;
    fs::remove_all(galleryDir, ec);
  }
};

struct Pose {
  BenchPlatform plat;
  std::unique_ptr<Engine> engine;
  GameManagerScript* hub = nullptr;
  Pose() {
    plat.gl = true;
    engine = std::make_unique<Engine>(plat, EngineOptions{true, 1.0f / 60.0f});
    engine->skipRender = true;
    World& w = engine->world();
    registerAllScenes(w);
    w.loadScene("Tobrik");
    frames(120);
    hub = findHub(w);
    if (hub && hub->Sc_AnimationManager) hub->Sc_AnimationManager->GoToWorkShop(3);
    frames(180);
    engine->skipRender = false;
    for (int i = 0; i < 3; ++i) drawnFrame();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->frame({}, {});
  }
  // One drawn frame, shown, in milliseconds.
  double drawnFrame() {
    auto t0 = std::chrono::steady_clock::now();
    engine->frame({}, {});
    bench::finishFrame();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
  bool editorUp() const { return hub->EditScreenshotPanel && hub->EditScreenshotPanel->activeInHierarchy() && hub->UI->activeSelf(); }
  bool sharing() const { return !(hub->G_ShareDisapearParent && hub->G_ShareDisapearParent->activeSelf()); }
  void closeEditor() {
    if (hub->EditScreenshotPanel) hub->EditScreenshotPanel->setActive(false);
    if (hub->Sc_AnimationManager) hub->Sc_AnimationManager->CloseScreenshot();
    engine->skipRender = true;
    frames(90);
    engine->skipRender = false;
    drawnFrame();
  }
};

// Per press: plain_ms (a frame of the same screen before it), worst_ms (the slowest frame
// until the editor is up), frames (how many that took) and their ratio.
void BM_CaptureFrames1080x1920(benchmark::State& st) {
  if (!bench::glContext()) return st.SkipWithError("no GL ES context");
  Pose p;
  if (!p.hub || !p.hub->UI) return st.SkipWithError("no hub");
  double plain = 0, worst = 0, count = 0;
  int n = 0;
  for (auto _ : st) {
    plain += p.drawnFrame();
    p.hub->Sc_AnimationManager->OpenScreenshot();
    p.hub->Capture();
    double slowest = 0;
    int f = 0;
    for (; f < 30 && !p.editorUp(); ++f) slowest = std::max(slowest, p.drawnFrame());
    if (!p.editorUp()) return st.SkipWithError("the editor did not open");
    worst += slowest;
    count += f;
    st.SetIterationTime(slowest / 1000.0);
    p.plat.flushPictures();  // this photo's file is whole before the next press
    p.closeEditor();
    ++n;
  }
  n = std::max(n, 1);
  st.counters["plain_ms"] = plain / n;
  st.counters["worst_ms"] = worst / n;
  st.counters["frames"] = count / n;
  st.counters["worst_vs_plain"] = worst / std::max(plain, 1e-9);
}

void BM_ShareFrames1080x1920(benchmark::State& st) {
  if (!bench::glContext()) return st.SkipWithError("no GL ES context");
  Pose p;
  if (!p.hub || !p.hub->UI) return st.SkipWithError("no hub");
  p.hub->Sc_AnimationManager->OpenScreenshot();
  p.hub->Capture();
  for (int f = 0; f < 30 && !p.editorUp(); ++f) p.drawnFrame();
  if (!p.editorUp()) return st.SkipWithError("the editor did not open");
  p.plat.flushPictures();
  double plain = 0, worst = 0, count = 0;
  int n = 0;
  for (auto _ : st) {
    plain += p.drawnFrame();
    p.hub->Share();
    double slowest = 0;
    int f = 0;
    // The press's own frame, then until the controls are back.
    slowest = p.drawnFrame();
    for (f = 1; f < 30 && p.sharing(); ++f) slowest = std::max(slowest, p.drawnFrame());
    if (p.sharing()) return st.SkipWithError("the share did not end");
    worst += slowest;
    count += f;
    st.SetIterationTime(slowest / 1000.0);
    p.plat.flushPictures();
    p.drawnFrame();
    ++n;
  }
  n = std::max(n, 1);
  st.counters["plain_ms"] = plain / n;
  st.counters["worst_ms"] = worst / n;
  st.counters["frames"] = count / n;
  st.counters["worst_vs_plain"] = worst / std::max(plain, 1e-9);
}

// A photo of the pose workshop as the read-back gives it.
RgbPicture posePhoto() {
  static RgbPicture pic = [] {
    RgbPicture out;
    if (!bench::glContext()) return out;
    Pose p;
    p.engine->world().sys<Renderer>().requestCapture([&out](RgbPicture&& got) { out = std::move(got); });
    p.drawnFrame();
    return out;
  }();
  return pic;
}

void BM_PngEncodePhoto1080x1920(benchmark::State& st) {
  RgbPicture pic = posePhoto();
  if (!pic.valid()) return st.SkipWithError("no photo");
  std::vector<uint8_t> png;
  for (auto _ : st) {
    png.clear();
    if (!encodePng(pic, png)) return st.SkipWithError("encoding failed");
  }
  st.counters["png_kB"] = double(png.size()) / 1024;
}

// The gallery's whole job on the writer thread: encode, write the new file, finish.
void BM_GallerySavePhoto1080x1920(benchmark::State& st) {
  RgbPicture pic = posePhoto();
  if (!pic.valid()) return st.SkipWithError("no photo");
  std::string dir = (fs::temp_directory_path() / ("mw-bench-save-" + std::to_string(::getpid()))).string();
  BackgroundWriter writer;
  FolderGallery gallery(writer, [dir] { return dir; });
  int i = 0;
  for (auto _ : st) {
    st.PauseTiming();
    RgbPicture copy = pic;
    st.ResumeTiming();
    PictureJobPtr job = gallery.save(CameraUIManager::kAlbum, "bench_" + std::to_string(i++) + ".png", std::move(copy));
    writer.flush();
    if (!job->ok()) return st.SkipWithError(job->error().c_str());
  }
  writer.stop();
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace mw

BENCHMARK(mw::BM_CaptureFrames1080x1920)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(mw::BM_ShareFrames1080x1920)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(mw::BM_PngEncodePhoto1080x1920)->Unit(benchmark::kMillisecond);
BENCHMARK(mw::BM_GallerySavePhoto1080x1920)->Unit(benchmark::kMillisecond);
