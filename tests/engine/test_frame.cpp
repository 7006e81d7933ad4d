// The frame takes the platform's events itself: fingers and keys become input, typed
// text and key presses reach the selected input field in the order they came, a resize
// changes the screen every camera, canvas and the renderer use, a close is reported.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "tests/support/fake_platform.h"

namespace mw {
namespace {

using namespace mw::ui;

PlatformEvent event(PlatformEvent::Kind kind, std::string text = "", float x = 0, float y = 0) {
  PlatformEvent e{kind};
  e.text = std::move(text);
  e.x = x;
  e.y = y;
  return e;
}

struct FrameTest : ::testing::Test {
  FakePlatform platform;
  Engine engine{platform, EngineOptions{true, 1.0f / 60}};
  World& w = engine.world();
  void SetUp() override {
    platform.width = 1080;
    platform.height = 1920;
    engine.skipRender = true;
  }
  // One frame with these platform events.
  void frame(std::vector<PlatformEvent> events = {}) {
    platform.pending = std::move(events);
    engine.frame();
  }
};

// An overlay canvas laid out for a 1080 × 1920 portrait screen with a text field in the
// middle of it.
struct TypingTest : FrameTest {
  InputField* field = nullptr;
  void SetUp() override {
    FrameTest::SetUp();
    GameObject* canvas = w.createObject("Canvas");
    canvas->addComponent<Canvas>();
    GameObject* f = w.createObject("Name", canvas);
    f->addComponent<RectTransform>()->setSizeDelta({600, 120});
    f->addComponent<ui::Image>();
    GameObject* label = w.createObject("Text", f);
    label->addComponent<RectTransform>()->setSizeDelta({560, 100});
    Text* t = label->addComponent<Text>();
    t->raycastTarget = false;
    field = f->addComponent<InputField>();
    field->textComponent = t;
  }
  void tapField() {
    frame({event(PlatformEvent::FingerDown, "", 540, 960)});
    frame({event(PlatformEvent::FingerUp, "", 540, 960)});
  }
};

TEST_F(TypingTest, TypedTextAndKeysFromThePlatformReachTheSelectedFieldInOrder) {
  frame({event(PlatformEvent::TextInput, "lost")});  // nothing selected: nowhere to go
  tapField();
  ASSERT_TRUE(field->isFocused());
  // The press of Backspace falls between the two pieces of text, as typed.
  frame({event(PlatformEvent::TextInput, "Olé"), event(PlatformEvent::KeyDown, "Backspace"),
         event(PlatformEvent::KeyUp, "Backspace"), event(PlatformEvent::TextInput, "a!")});
  EXPECT_EQ(field->text(), "Ola!");
  EXPECT_EQ(field->textComponent->text(), "Ola!");
  // Keys still reach the game as keys.
  EXPECT_FALSE(w.input().key("Backspace"));
  frame({event(PlatformEvent::KeyDown, "Return")});
  EXPECT_TRUE(w.input().keyDown("Return"));
  EXPECT_FALSE(field->isFocused());
  frame({event(PlatformEvent::TextInput, "x")});  // the edit has ended
  EXPECT_EQ(field->text(), "Ola!");
}

TEST_F(TypingTest, ScriptedKeysTypeLikeThePlatformsAndComeFirst) {
  tapField();
  FrameEvents scripted;
  scripted.text("ab");
  scripted.key("Backspace", true);
  platform.pending = {event(PlatformEvent::TextInput, "c")};
  engine.frame(scripted);
  EXPECT_EQ(field->text(), "ac");
}

TEST_F(FrameTest, ResizeChangesTheScreenOfCamerasCanvasesAndRenderer) {
  GameObject* camObj = w.createObject("Main Camera");
  camObj->setTag("MainCamera");
  Camera* cam = camObj->addComponent<Camera>();
  GameObject* overlay = w.createObject("Overlay");
  auto* oc = overlay->addComponent<Canvas>();
  oc->scaleMode = ScaleMode::Expand;  // the reference layout always fits
  GameObject* onCamera = w.createObject("OnCamera");
  auto* cc = onCamera->addComponent<Canvas>();
  cc->renderMode = RenderMode::ScreenSpaceCamera;
  cc->setWorldCamera(cam);
  cc->scaleMode = ScaleMode::Expand;
  frame();
  EXPECT_EQ(cam->pixelWidth(), 1080);
  EXPECT_FLOAT_EQ(oc->scaleFactor(), 1);

  struct Case {
    const char* what;
    std::vector<PlatformEvent> events;
    int w, h;
  } cases[] = {
      {"turned to landscape", {event(PlatformEvent::Resize, "", 1920, 1080)}, 1920, 1080},
      {"shrunk to nothing: the last size stays", {event(PlatformEvent::Resize, "", 0, 0)}, 1920, 1080},
      {"two in one frame: the last counts",
       {event(PlatformEvent::Resize, "", 700, 700), event(PlatformEvent::Resize, "", 540, 1200)}, 540, 1200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    frame(c.events);
    EXPECT_EQ(w.screenWidth(), c.w);
    EXPECT_EQ(w.screenHeight(), c.h);
    EXPECT_EQ(w.sys<Renderer>().screenWidth(), c.w);
    EXPECT_EQ(w.sys<Renderer>().screenHeight(), c.h);
    EXPECT_EQ(cam->pixelWidth(), c.w);
    EXPECT_EQ(cam->pixelHeight(), c.h);
    EXPECT_FLOAT_EQ(cam->aspect(), float(c.w) / float(c.h));
    Vec2 ui = w.sys<UiSystem>().screenSize();
    EXPECT_EQ(ui, Vec2(float(c.w), float(c.h)));
    // Both canvases cover the new screen and hold the whole 1080 × 1920 reference.
    float s = std::min(float(c.w) / 1080, float(c.h) / 1920);
    for (Canvas* canvas : {oc, cc}) {
      EXPECT_FLOAT_EQ(canvas->scaleFactor(), s);
      Vec2 size = canvas->getComponent<RectTransform>()->rect().size();
      EXPECT_NEAR(size.x * s, float(c.w), 0.01f);
      EXPECT_NEAR(size.y * s, float(c.h), 0.01f);
      EXPECT_GE(size.x, 1080 - 0.01f);
      EXPECT_GE(size.y, 1920 - 0.01f);
    }
    // A point on the overlay maps to the new screen.
    auto centre = w.sys<UiSystem>().screenPointOf(overlay);
    ASSERT_TRUE(centre.has_value());
    EXPECT_NEAR(centre->x, float(c.w) / 2, 0.01f);
    EXPECT_NEAR(centre->y, float(c.h) / 2, 0.01f);
  }
}

TEST_F(FrameTest, FingersKeysAndQuitFromThePlatform) {
  frame({event(PlatformEvent::FingerDown, "", 10, 20), event(PlatformEvent::KeyDown, "R")});
  EXPECT_TRUE(w.input().pointerDown());
  EXPECT_EQ(w.input().pointerPosition(), Vec3(10, 20, 0));
  EXPECT_TRUE(w.input().keyDown("R"));
  EXPECT_FALSE(engine.quitRequested());
  frame({event(PlatformEvent::FingerMove, "", 15, 25), event(PlatformEvent::Quit)});
  EXPECT_EQ(w.input().touch(0).phase, TouchPhase::Moved);
  EXPECT_TRUE(w.input().key("R"));
  EXPECT_TRUE(engine.quitRequested());
  frame({event(PlatformEvent::FingerCancel, "", 15, 25), event(PlatformEvent::KeyUp, "R")});
  EXPECT_EQ(w.input().touch(0).phase, TouchPhase::Canceled);
  EXPECT_TRUE(w.input().keyUp("R"));
  EXPECT_TRUE(engine.quitRequested());  // stays asked
}

}  // namespace
}  // namespace mw
