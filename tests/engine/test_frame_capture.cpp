// The drawn frame read back inside the engine's frame: after every camera and the
// post-render callbacks, before the frame is presented, RGB with the top row first, at
// the screen size of that frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "tests/support/fake_platform.h"
#include "tests/support/gl_context.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:swrast_dri.so\n"; }

namespace mw {
namespace {

// Says in `order` when the frame is presented.
class OrderPlatform : public FakePlatform {
 public:
  std::vector<std::string>* order = nullptr;
  void swapBuffers() override {
    if (order) order->push_back("present");
  }
};

// Asks for a capture from its post-render callback, as a photo component does.
class AskAfterDraw : public Component {
  MW_COMPONENT(AskAfterDraw)
 public:
  std::vector<std::string>* order = nullptr;
  bool ask = false;
  void onPostRender() override {
    if (!ask) return;
    ask = false;
    order->push_back("post-render");
    world().sys<Renderer>().requestCapture([this](RgbPicture&& p) {
      order->push_back("captured " + std::to_string(p.width) + "x" + std::to_string(p.height));
    });
  }
};

TEST(FrameCapture, AskedAfterDrawingItIsServedBeforeThePresentOfTheSameFrame) {
  std::vector<std::string> order;
  OrderPlatform plat;
  plat.order = &order;
  plat.width = 40;
  plat.height = 30;
  Engine engine(plat, EngineOptions{true, 1.0f / 60});
  World& w = engine.world();
  auto* asker = w.createObject("Asker")->addComponent<AskAfterDraw>();
  asker->order = &order;
  engine.frame();
  order.clear();

  asker->ask = true;
  w.sys<Renderer>().requestCapture([&](RgbPicture&& p) {
    order.push_back("first " + std::to_string(p.rgb.size()));
    // asked while being served: the next frame's
    w.sys<Renderer>().requestCapture([&](RgbPicture&&) { order.push_back("from inside"); });
  });
  engine.frame();
  EXPECT_EQ(order, (std::vector<std::string>{"post-render", "first 3600", "captured 40x30", "present"}));
  order.clear();
  engine.frame();
  EXPECT_EQ(order, (std::vector<std::string>{"from inside", "present"}));
}

TEST(FrameCapture, ThePictureHasTheScreenSizeOfItsFrame) {
  FakePlatform plat;
  plat.width = 40;
  plat.height = 30;
  Engine engine(plat, EngineOptions{true, 1.0f / 60});
  engine.frame();
  PlatformEvent resize{PlatformEvent::Resize};
  resize.x = 64;
  resize.y = 48;
  plat.pending.push_back(resize);
  RgbPicture got;
  engine.world().sys<Renderer>().requestCapture([&](RgbPicture&& p) { got = std::move(p); });
  engine.frame();
  EXPECT_EQ(got.width, 64);
  EXPECT_EQ(got.height, 48);
  EXPECT_TRUE(got.valid());
}

// Two cameras: blue over the whole screen, then red over its top half only. The
// picture's first row is the top of the screen.
TEST(FrameCaptureGl, RowsRunFromTheTopAndTheChannelsAreRgb) {
  std::string why;
  if (!test::makeGlContext(64, 96, &why)) GTEST_SKIP() << "no GL ES 3.0 context: " << why;
  FakePlatform plat;
  plat.gl = true;
  plat.width = test::glContextWidth();
  plat.height = test::glContextHeight();
  Engine engine(plat, EngineOptions{true, 1.0f / 60});
  World& w = engine.world();
  auto* under = w.createObject("Under")->addComponent<Camera>();
  under->clearFlags = CameraClearFlags::SolidColor;
  under->backgroundColor = Color(0, 0, 1, 1);
  auto* top = w.createObject("Top")->addComponent<Camera>();
  top->depth = 1;
  top->clearFlags = CameraClearFlags::SolidColor;
  top->backgroundColor = Color(1, 0, 0, 1);
  top->rect = Vec4(0, 0.5f, 1, 0.5f);
  RgbPicture got;
  w.sys<Renderer>().requestCapture([&](RgbPicture&& p) { got = std::move(p); });
  engine.frame();
  ASSERT_TRUE(got.valid());
  ASSERT_EQ(got.width, plat.width);
  auto rgb = [&](int x, int y) {
    const uint8_t* p = got.at(x, y);
    return std::vector<int>{p[0], p[1], p[2]};
  };
  EXPECT_EQ(rgb(0, 0), (std::vector<int>{255, 0, 0}));
  EXPECT_EQ(rgb(got.width - 1, got.height / 4), (std::vector<int>{255, 0, 0}));
  EXPECT_EQ(rgb(0, got.height - 1), (std::vector<int>{0, 0, 255}));
  EXPECT_EQ(rgb(got.width / 2, got.height * 3 / 4), (std::vector<int>{0, 0, 255}));
}

// The copy made on the GPU for showing the picture is the frame the picture was read
// from, pixel for pixel: no row or column turned over, opaque. Three cameras: blue
// everywhere, red over the top half, green over the left quarter.
TEST(FrameCaptureGl, TheGpuCopyIsThePictureReadBackPixelForPixel) {
  std::string why;
  if (!test::makeGlContext(64, 96, &why)) GTEST_SKIP() << "no GL ES 3.0 context: " << why;
  FakePlatform plat;
  plat.gl = true;
  plat.width = test::glContextWidth();
  plat.height = test::glContextHeight();
  Engine engine(plat, EngineOptions{true, 1.0f / 60});
  World& w = engine.world();
  struct Band {
    const char* name;
    Color color;
    Vec4 rect;
  };
  int depth = 0;
  for (const Band& b : {Band{"Blue", Color(0, 0, 1, 0.25f), Vec4(0, 0, 1, 1)},
                        Band{"Red", Color(1, 0, 0, 0.5f), Vec4(0, 0.5f, 1, 0.5f)},
                        Band{"Green", Color(0, 1, 0, 0), Vec4(0, 0, 0.25f, 1)}}) {
    auto* c = w.createObject(b.name)->addComponent<Camera>();
    c->depth = float(depth++);
    c->clearFlags = CameraClearFlags::SolidColor;
    c->backgroundColor = b.color;  // alphas below 1: the copy is opaque all the same
    c->rect = b.rect;
  }
  RgbPicture got;
  std::shared_ptr<Texture> shown;
  w.sys<Renderer>().requestCaptureWithTexture([&](RgbPicture&& p, std::shared_ptr<Texture> t) {
    got = std::move(p);
    shown = std::move(t);
  });
  engine.frame();
  ASSERT_TRUE(got.valid());
  ASSERT_TRUE(shown);
  ASSERT_EQ(shown->width(), got.width);
  ASSERT_EQ(shown->height(), got.height);
  EXPECT_TRUE(shown->pixels().rgba.empty()) << "a GPU copy holds no pixels on the CPU";
  Image copy = w.sys<Renderer>().readTexture(*shown);  // rows bottom-up
  ASSERT_EQ(copy.rgba.size(), size_t(got.width) * size_t(got.height) * 4);
  int wrong = 0;
  for (int y = 0; y < got.height; ++y)
    for (int x = 0; x < got.width; ++x) {
      const uint8_t* a = got.at(x, y);
      const uint8_t* b = copy.at(x, got.height - 1 - y);
      if (a[0] != b[0] || a[1] != b[1] || a[2] != b[2] || b[3] != 255) ++wrong;
    }
  EXPECT_EQ(wrong, 0);
  auto rgb = [&](int x, int y) {
    const uint8_t* p = got.at(x, y);
    return std::vector<int>{p[0], p[1], p[2]};
  };
  EXPECT_EQ(rgb(got.width - 1, 0), (std::vector<int>{255, 0, 0}));
  EXPECT_EQ(rgb(got.width - 1, got.height - 1), (std::vector<int>{0, 0, 255}));
  EXPECT_EQ(rgb(0, 0), (std::vector<int>{0, 255, 0}));
}

}  // namespace
}  // namespace mw
