// The text label on the photo, on the real character scene in this process: typing into
// it through the platform's text input, dragging, two-finger scaling and turning, the
// two delete tests, and the faults mended around them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/character/paint_pots.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_system.h"
#include "game/photo/TextOnScreenshot.h"
#include "tests/support/character_session.h"

namespace mw {
namespace {

struct LabelSession : CharacterSession {
  TextOnScreenshot* label = nullptr;
  ui::InputField* field = nullptr;
  ui::Text* shown = nullptr;
  explicit LabelSession(int width = 1080, int height = 1920)
      : CharacterSession("Tobrik", false, false, "English", width, height) {
    goTo(3);
    hub->Capture();
    frames(8);
    label = w->findComponent<TextOnScreenshot>();
    field = label ? label->inputField.get() : nullptr;
    shown = w->findIncludingInactive("BtnTxt")->getComponent<ui::Text>();
  }
  float H() const { return float(w->screenHeight()); }
  float W() const { return float(w->screenWidth()); }
  void type(const std::string& utf8) {
    FrameEvents e;
    e.text(utf8);
    engine->frame(e);
  }
  void key(const std::string& name, bool down) { frame({}, {{name, down}}); }
  bool click(const char* name) { return w->sys<ui::UiSystem>().click(w->findIncludingInactive(name)); }
  // The edit button, then the text typed and Return.
  void write(const std::string& utf8) {
    click("EditTextBtn");
    frame();
    type(utf8);
    key("Return", true);
    key("Return", false);
  }
  // The delete zone's centre on the screen (laid out, though hidden).
  Vec2 zone() {
    Vec3 c[4];
    label->DeleteZone->worldCorners(c);
    return ui::worldToScreen(hub->UICamera.get(), (c[0] + c[2]) * 0.5f);
  }
  Vec2 labelOnScreen() { return *w->sys<ui::UiSystem>().screenPointOf(label->gameObject()); }
  Vec2 anchored() { return label->CurrentSticker->anchoredPosition(); }
  // One finger from `from` to `to` in `steps` moves, held `hold` frames there, then lifted.
  void drag(Vec2 from, Vec2 to, int steps = 10, int hold = 10) {
    frame({TouchEvent{0, TouchPhase::Began, from}});
    for (int i = 1; i <= steps; ++i) frame({TouchEvent{0, TouchPhase::Moved, from + (to - from) * (float(i) / float(steps))}});
    frames(hold);
    frame({TouchEvent{0, TouchPhase::Ended, to}});
  }
};

TEST(TextLabel, TheEditButtonOpensTheTextInputAndTypedUtf8ShowsOnTheLabel) {
  LabelSession s;
  ASSERT_TRUE(s.label && s.field);
  EXPECT_FALSE(s.field->enabled()) << "the field is off until the edit button";
  ASSERT_TRUE(s.click("EditTextBtn"));
  s.frame();
  EXPECT_TRUE(s.field->isFocused());
  EXPECT_TRUE(s.platform.textInputService.isOpen());
  for (const char* word : {"Caf\xC3\xA9", " Stra\xC3\x9F" "e", " ni\xC3\xB1o", " \xE2\x9D\xA4"}) s.type(word);
  const std::string typed = "Caf\xC3\xA9 Stra\xC3\x9F" "e ni\xC3\xB1o \xE2\x9D\xA4";
  EXPECT_EQ(s.label->text(), typed);
  EXPECT_EQ(s.shown->text(), typed);
  // every character has a glyph of the game's fonts (the heart from the fallback)
  for (uint32_t cp : {0xE9u, 0xDFu, 0xF1u, 0x2764u}) EXPECT_TRUE(s.shown->font()->hasGlyph(cp)) << cp;
  // Backspace takes the whole last character (three bytes), then the space
  s.key("Backspace", true);
  s.key("Backspace", false);
  EXPECT_EQ(s.label->text(), typed.substr(0, typed.size() - 3));
  s.key("Return", true);
  EXPECT_FALSE(s.field->isFocused());
  EXPECT_FALSE(s.platform.textInputService.isOpen());
  EXPECT_EQ(s.platform.textInputService.opened(), 1);
  // the label has text: it takes touches and is picked, its colours show
  s.frames(2);
  EXPECT_TRUE(s.shown->raycastTarget);
  EXPECT_TRUE(s.label->StickerClicked);
  EXPECT_TRUE(s.w->findIncludingInactive("TextColorPanel")->activeInHierarchy());
}

TEST(TextLabel, ATapOutsideEndsTheEditAndTheLabelKeepsAtMostFortyCharacters) {
  LabelSession s;
  s.click("EditTextBtn");
  s.frame();
  s.type(std::string(30, 'x'));
  s.type("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");  // 12 é
  EXPECT_EQ(s.label->text(), std::string(30, 'x') + "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
  s.frame({TouchEvent{0, TouchPhase::Began, Vec2(150, 1500)}});
  s.frame({TouchEvent{0, TouchPhase::Ended, Vec2(150, 1500)}});
  EXPECT_FALSE(s.field->isFocused());
  EXPECT_FALSE(s.platform.textInputService.isOpen());
  EXPECT_EQ(s.label->text().size(), 30u + 20u);
}

TEST(TextLabel, AHeldBackspaceGoesOnRemovingAfterAPauseAndStopsWhenLetGo) {
  LabelSession s;
  s.click("EditTextBtn");
  s.frame();
  s.type("abcdefghijklmnopqrstuvwxyz");
  s.key("Backspace", true);  // one at once
  EXPECT_EQ(s.label->text().size(), 25u);
  s.frames(28);  // 0.47 s more: still waiting
  EXPECT_EQ(s.label->text().size(), 25u);
  s.frames(3);  // past 0.5 s: one more
  EXPECT_EQ(s.label->text().size(), 24u);
  s.frames(30);  // half a second at one every 0.05 s
  EXPECT_NEAR(double(s.label->text().size()), 14.0, 1.0);
  s.key("Backspace", false);
  size_t left = s.label->text().size();
  s.frames(30);
  EXPECT_EQ(s.label->text().size(), left);
}

// Typing a word with an "a" on a hardware keyboard presses the key A too: the label keeps
// it while typed into, and the key empties the label only when it is not.
TEST(TextLabel, KeyAEmptiesTheLabelOnlyWhileItIsNotBeingTyped) {
  LabelSession s;
  s.click("EditTextBtn");
  s.frame();
  FrameEvents e;
  e.key("A", true);
  e.text("a");
  s.engine->frame(e);
  s.key("A", false);
  s.type("nna");
  EXPECT_EQ(s.label->text(), "anna");
  s.key("Return", true);
  s.key("Return", false);
  s.key("A", true);
  EXPECT_EQ(s.label->text(), "");
}

TEST(TextLabel, WithAnEmptyTextADragMovesNothingAndArmsNoDelete) {
  LabelSession s;
  Vec2 at = s.labelOnScreen();
  s.frame({TouchEvent{0, TouchPhase::Began, at}});
  EXPECT_FALSE(s.label->CanDelete);
  for (int i = 1; i <= 10; ++i) s.frame({TouchEvent{0, TouchPhase::Moved, at + Vec2(20.f * float(i), 0)}});
  EXPECT_EQ(s.anchored(), Vec2(0));
  EXPECT_FALSE(s.label->stickerMoving);
  EXPECT_FALSE(s.label->StickerClicked);
  EXPECT_FALSE(s.shown->raycastTarget) << "an empty label catches no touches";
}

// At 540x960 the layout is drawn at half its size: 100 pixels are 200 layout units.
TEST(TextLabel, ADragMovesTheAnchoredPositionByThePointersMoveOverTheCanvasScale) {
  LabelSession s(540, 960);
  s.write("Hello");
  s.frame();
  Vec2 at = s.labelOnScreen();
  s.frame({TouchEvent{0, TouchPhase::Began, at}});
  for (int i = 1; i <= 10; ++i) s.frame({TouchEvent{0, TouchPhase::Moved, at + Vec2(10.f, 5.f) * float(i)}});
  EXPECT_TRUE(s.label->stickerMoving) << "held past 0.1 s";
  EXPECT_TRUE(s.w->findIncludingInactive("DeleteZone")->activeInHierarchy());
  EXPECT_FALSE(s.w->findIncludingInactive("StickersBtn")->activeInHierarchy());
  Vec2 moved = s.anchored();
  EXPECT_NEAR(moved.x, 200, 0.5);
  EXPECT_NEAR(moved.y, 100, 0.5);
  s.frame({TouchEvent{0, TouchPhase::Ended, at + Vec2(100, 50)}});
  EXPECT_FALSE(s.label->stickerMoving);
  EXPECT_FALSE(s.w->findIncludingInactive("DeleteZone")->activeInHierarchy());
  EXPECT_TRUE(s.w->findIncludingInactive("StickersBtn")->activeInHierarchy());
  EXPECT_EQ(s.label->text(), "Hello");
}

// Scaled and turned, then dragged into the box at the top middle and let go there: empty,
// in the middle, scale 1, upright (the label's own rectangle reset, as DeleteText does).
TEST(TextLabel, ReleasingItsOwnMoveInTheTopMiddleBoxResetsTheLabel) {
  LabelSession s;
  s.write("Hello");
  s.frame();
  Transform& t = s.label->CurrentSticker->transform();
  t.setLocalScale(Vec3(2.5f, 2.5f, 1));
  t.setLocalEulerAngles(Vec3(0, 0, 40));
  // the box is 0.4 < x/W < 0.6 and 0.88 < y/H < 0.98; (600, 1870) is in it and 250
  // pixels from the zone's centre, beyond the circle test
  s.drag(s.labelOnScreen(), Vec2(600, 1870));
  EXPECT_EQ(s.label->text(), "");
  EXPECT_EQ(s.anchored(), Vec2(0));
  EXPECT_EQ(t.localScale(), Vec3(1));
  EXPECT_NEAR(std::fabs(t.localRotation().w), 1.0, 1e-6);
  EXPECT_FALSE(s.label->stickerMoving);
}

// One test is a circle of F_DeletingZone around the zone's own centre (the sticker
// editor's is 100 pixels lower): a release within it deletes, beyond it not.
TEST(TextLabel, TheCircleTestIsCentredOnTheDeleteZoneItself) {
  struct Case {
    Vec2 offset;  // from the zone's centre, pixels
    bool deletes;
  } cases[] = {
      {Vec2(140, 0), true},     // beside the zone, outside the box, inside the circle
      {Vec2(0, -160), false},   // 60 pixels from the sticker editor's centre, 160 from this one
      {Vec2(-160, 0), false},
  };
  for (const Case& c : cases) {
    LabelSession s;
    s.write("Hi");
    s.frame();
    ASSERT_NEAR(s.label->F_DeletingZone, 150, 1e-3);
    Vec2 zone = s.zone();
    s.drag(s.labelOnScreen(), zone + c.offset);
    EXPECT_EQ(s.label->text().empty(), c.deletes) << c.offset.x << ", " << c.offset.y;
  }
}

// A touch that is not the label's (a sticker dragged to the bin, a finger on the photo)
// arms the delete but releasing it over the zone leaves the label as it was.
TEST(TextLabel, AReleaseOverTheZoneThatEndsNoMoveOfTheLabelKeepsIt) {
  LabelSession s;
  s.write("Hello");
  s.frame();
  Vec2 zone = s.zone(), from(200, 1500);  // beside the label, not over it
  s.frame({TouchEvent{0, TouchPhase::Began, from}});
  EXPECT_TRUE(s.label->CanDelete);
  for (int i = 1; i <= 10; ++i) s.frame({TouchEvent{0, TouchPhase::Moved, from + (zone - from) * (float(i) / 10)}});
  s.frame({TouchEvent{0, TouchPhase::Ended, zone}});
  EXPECT_EQ(s.label->text(), "Hello");
  EXPECT_EQ(s.anchored(), Vec2(0));
}

// A touch that begins in the bottom band (y at most a 4.5th of the screen) arms nothing,
// one just above it does.
TEST(TextLabel, OnlyATouchAboveTheBottomBandArmsTheDelete) {
  LabelSession s;
  s.write("Hello");
  s.frame();
  for (auto [y, arms] : {std::pair{1920.f / 4.5f, false}, std::pair{1920.f / 4.5f + 1, true}}) {
    s.frame({TouchEvent{0, TouchPhase::Began, Vec2(300, y)}});
    EXPECT_EQ(s.label->CanDelete, arms) << y;
    s.frame({TouchEvent{0, TouchPhase::Ended, Vec2(300, y)}});
    EXPECT_FALSE(s.label->CanDelete);
  }
}

// Two fingers 200 pixels apart on a line, the first turned a quarter counterclockwise
// about the second and moved out to 400: twice the size, 90 degrees; and on to 1200, six
// times, beyond the limits the label carries but does not apply.
TEST(TextLabel, TwoFingersScaleAndTurnTheLabelWithoutLimits) {
  LabelSession s;
  s.write("Hello");
  s.frame();
  Transform& t = s.label->CurrentSticker->transform();
  s.frame({TouchEvent{0, TouchPhase::Began, Vec2(640, 960)}});
  s.frame({TouchEvent{1, TouchPhase::Began, Vec2(440, 960)}});
  s.frame({TouchEvent{0, TouchPhase::Moved, Vec2(440, 1360)}});
  EXPECT_TRUE(s.label->stickerMoving);
  EXPECT_NEAR(t.localScale().x, 2, 1e-4);
  EXPECT_NEAR(t.localScale().y, 2, 1e-4);
  EXPECT_EQ(t.localScale().z, 1);
  EXPECT_NEAR(t.localEulerAngles().z, 90, 1e-3);
  s.frame({TouchEvent{0, TouchPhase::Moved, Vec2(440, 2160)}});
  EXPECT_NEAR(t.localScale().x, 6, 1e-3);
  EXPECT_GT(t.localScale().x, s.label->MaxScale);
  // the second finger alone changes nothing
  s.frame({TouchEvent{1, TouchPhase::Moved, Vec2(340, 960)}});
  EXPECT_NEAR(t.localScale().x, 6, 1e-3);
}

// The second finger came down while the first was on a control, so the gesture's start was
// never seen: the first move takes its start there, and the label never scales by a
// division by nothing.
TEST(TextLabel, AGestureWhoseStartWasMissedTakesItsStartInsteadOfScalingToInfinity) {
  LabelSession s;
  s.write("Hello");
  s.frame();
  Transform& t = s.label->CurrentSticker->transform();
  s.label->SetHoverUI(true);
  // on the left of the photo, clear of the label and of the colours on the right
  s.frame({TouchEvent{0, TouchPhase::Began, Vec2(300, 1300)}, TouchEvent{1, TouchPhase::Began, Vec2(300, 1000)}});
  s.frame();
  s.label->SetHoverUI(false);
  s.frame({TouchEvent{0, TouchPhase::Moved, Vec2(300, 1450)}});  // 450 apart: the start
  EXPECT_TRUE(std::isfinite(t.localScale().x));
  EXPECT_NEAR(s.label->StartDistance, 4.5, 1e-4);
  s.frame({TouchEvent{0, TouchPhase::Moved, Vec2(300, 1900)}});  // 900 apart
  EXPECT_NEAR(t.localScale().x, 2, 1e-4);
  EXPECT_NEAR(t.localScale().y, 2, 1e-4);
}

TEST(TextLabel, AColourButtonColoursTheText) {
  LabelSession s;
  s.write("Hello");
  s.frames(2);
  for (const PaintPot& pot : paintPots()) {
    ASSERT_TRUE(s.click((std::string("TextColor") + pot.name).c_str())) << pot.name;
    EXPECT_EQ(s.label->ActualTextColor, pot.colour) << pot.name;
    EXPECT_EQ(s.shown->color, pot.colour) << pot.name;
  }
}

TEST(TextLabel, DeleteTextEmptiesUnpicksAndPutsTheLabelBackUpright) {
  LabelSession s;
  s.write("Hello");
  s.drag(s.labelOnScreen(), Vec2(300, 700));
  Transform& t = s.label->CurrentSticker->transform();
  t.setLocalScale(Vec3(3, 3, 1));
  t.setLocalEulerAngles(Vec3(0, 0, -70));
  ASSERT_NE(s.anchored(), Vec2(0));
  ASSERT_TRUE(s.label->StickerClicked);
  s.label->DeleteText();
  s.frame();
  EXPECT_EQ(s.label->text(), "");
  EXPECT_EQ(s.anchored(), Vec2(0));
  EXPECT_EQ(t.localScale(), Vec3(1));
  EXPECT_NEAR(std::fabs(t.localRotation().w), 1.0, 1e-6);
  EXPECT_FALSE(s.label->StickerClicked);
  EXPECT_FALSE(s.w->findIncludingInactive("TextColorPanel")->activeInHierarchy());
}

}  // namespace
}  // namespace mw
