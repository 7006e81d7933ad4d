// How a tracked swipe ends: whichever way it ends (its release, a grab that suspends
// swiping, a workshop change by button, swiping turned off), the brush is free again
// (`B_CanPaint` false) and no swipe origin is left behind (`OriginPos` zero), so neither
// the painter nor the drag system stays blocked by a swipe that is over.
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/camera.h"
#include "game/core/GameManagerScript.h"
#include "game/makeup_hair/TexturePainter.h"
#include "game/navigation/MenusAnimationsManager.h"
#include "tests/support/phone_engine.h"

namespace mw {
namespace {

// Takes the touch on the frame it goes down, after the carousel has seen the press: what a
// pull cord or the shower does in the carousel's own frame step.
class Grabber : public Component {
  MW_COMPONENT(Grabber)
 public:
  MenusAnimationsManager* nav = nullptr;
  bool armed = false;
  void update() override {
    if (armed && world().input().pointerDown()) nav->B_StopSwipe = true;
  }
};

struct Carousel : PhoneEngine {
  MenusAnimationsManager* nav = nullptr;
  TexturePainter* painter = nullptr;
  Grabber* grab = nullptr;

  Carousel() {
    GameObject* c = w->createObject("Main Camera");
    c->setTag("MainCamera");
    c->addComponent<Camera>();
    c->addComponent<GameManagerScript>();
    painter = c->addComponent<TexturePainter>();
    nav = c->addComponent<MenusAnimationsManager>();
    grab = c->addComponent<Grabber>();
    grab->nav = nav;
    nav->List_F_Destinations = {0, -10, -20, -30};
    nav->AnimationTime = 0.2f;
    nav->T_Background3D = w->createObject("Background3D");
    frame();
  }
  void touch(TouchPhase ph, float x) { frame({{0, ph, Vec2(x, 1300)}}); }
};

TEST(SwipeEnd, EveryWayATrackedSwipeEndsFreesTheBrushAndTheOrigin) {
  struct Case {
    const char* how;
    bool grabOnPress;  // the grabber takes the touch on the press frame
    std::function<void(Carousel&)> end;
    int workshop;  // where the carousel stands afterwards
  };
  const Case cases[] = {
      {"a short release: the backdrop returns", false,
       [](Carousel& c) {
         c.touch(TouchPhase::Moved, 500);
         c.touch(TouchPhase::Ended, 500);
       },
       1},
      {"a long release: the workshop changes", false,
       [](Carousel& c) {
         c.touch(TouchPhase::Moved, 100);
         c.touch(TouchPhase::Ended, 100);
       },
       2},
      {"a grab after the backdrop followed the finger", false,
       [](Carousel& c) {
         c.touch(TouchPhase::Moved, 300);
         c.nav->B_StopSwipe = true;
         c.touch(TouchPhase::Moved, 200);
         c.touch(TouchPhase::Ended, 200);
       },
       1},
      {"a grab on the press frame, the backdrop never moved", true,
       [](Carousel& c) {
         c.touch(TouchPhase::Moved, 600);
         c.touch(TouchPhase::Ended, 600);
       },
       1},
      {"an arrow changes the workshop while the finger is down", false,
       [](Carousel& c) { c.nav->NextWorkshop(); },
       2},
      {"swiping is turned off while the finger is down", false,
       [](Carousel& c) {
         c.nav->B_CanSwipe = false;
         c.touch(TouchPhase::Ended, 600);
       },
       1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.how);
    Carousel c;
    c.nav->GoToWorkShop(1);
    c.frames(30);
    ASSERT_TRUE(c.nav->B_CanSwipe);
    c.grab->armed = k.grabOnPress;
    c.touch(TouchPhase::Began, 600);
    ASSERT_TRUE(c.painter->B_CanPaint) << "a swipe is tracked from the press";
    ASSERT_NE(c.nav->OriginPos, Vec3(0));
    c.grab->armed = false;
    k.end(c);
    c.frames(30);
    EXPECT_FALSE(c.painter->B_CanPaint);
    EXPECT_EQ(c.nav->OriginPos, Vec3(0));
    EXPECT_EQ(c.nav->TouchVector, Vec3(0));
    EXPECT_FALSE(c.nav->B_StopSwipe);
    EXPECT_EQ(c.nav->ActualWorkshop, k.workshop);
  }
}

}  // namespace
}  // namespace mw
