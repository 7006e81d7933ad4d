/*
 * Builds the options screens as a tree of interface objects and wires their buttons and switches
 * to the settings components. A shared helper makes a hidden full-screen layer with a window in
 * it, and the builders for play options, credits, rating and the grown-up check fill such windows.
 * The public function at the end makes the main panel first, because the credits builder writes
 * its texts into that panel's manager, then adds the other layers and looks three of them up by
 * name to connect their buttons. Listeners hold a Ref and test it before use, so a destroyed
 * target is skipped.
 */
#include "content/options_panel.h"

#include <memory>
#include <string>

#include "content/character/ui/kit.h"
#include "engine/ui/button.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/navigation/RateUs.h"
#include "game/settings/GrownUpCheck.h"
#include "game/settings/LiveLanguageText.h"
#include "game/settings/OptionPanelManager.h"
#include "game/settings/PlayOptionSwitches.h"
#include "game/startup/DebugSwitch.h"

namespace mw {

namespace {

const Color kInk = rgb(50, 40, 76);

// Labels give up raycastTarget so that a touch on the words goes to the button beneath them; with
// it on, the text lying over a pill would take the touch itself.
ui::Text* localText(UiKit& u, GameObject* g, const std::string& key, int size, Color c = kInk) {
  ui::Text* t = u.localText(g, key, size, c);
  t->raycastTarget = false;
  return t;
}

// A text of the options' own pages: it follows the language arrows at once.
ui::Text* liveText(UiKit& u, GameObject* g, const std::string& key, int size, Color c = kInk) {
  // The text starts empty because the LiveLanguageText component fills it: it gets the text object
  // and the key, and no string is looked up here.
  ui::Text* t = u.text(g, "", size, c);
  t->raycastTarget = false;
  auto* l = g->addComponent<LiveLanguageText>();
  l->ThisText = t;
  l->TextID = key;
  return t;
}

// A full-screen dim layer that keeps touches off whatever lies under a panel, with the
// panel's window in the middle.
GameObject* modal(UiKit& u, GameObject* root, const std::string& name, Vec2 windowSize, GameObject** window) {
  // Hands the layer back as the result and the window through `window`, which is written without a
  // test and must not be null. Callers show and hide the layer, so dimming and window go together,
  // and put their contents in the window. The layer's image keeps its raycastTarget, unlike the
  // labels, since it has to catch touches.
  GameObject* layer = u.stretch(name, root);
  u.image(layer, nullptr, Color(0.12f, 0.08f, 0.22f, 0.5f));
  GameObject* win = u.elem(name + "Window", layer, Vec2(0.5f), Vec2(0), windowSize);
  auto* img = u.image(win, nullptr);
  // The border of 60 on a 256 picture leaves a middle of 256 - 2 * 60 = 136 to stretch, so the
  // rounded corners keep their shape at every window size used here. A corner radius drawn larger
  // than the border would be distorted.
  img->setSprite(ui::Sprite::create(
      u.tex("optionsWindow", [] { return drawPanel(256, 256, rgb(255, 248, 232), rgb(255, 255, 255)); }), {},
      Vec4(60, 60, 60, 60)));
  img->type = ui::ImageType::Sliced;
  *window = win;
  // Hidden before the caller adds anything, so components put on the layer or in its window are
  // set up while it is inactive, and their fields can be filled in before it is first shown.
  layer->setActive(false);
  return layer;
}

// A wide rounded button with a label.
GameObject* pill(UiKit& u, const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, const Color& fill) {
  GameObject* b = u.elem(name, parent, Vec2(0.5f), pos, size);
  auto* img = u.image(b, nullptr);
  // Packs the fill into one number so that pictures of different colours get different names. A
  // fill of (1, 0, 0) gives 255 * 65536 = 16711680 and the name "pill16711680". Alpha takes no
  // part, so two fills that differ in alpha alone would share a name.
  int key = int(fill.r * 255) * 65536 + int(fill.g * 255) * 256 + int(fill.b * 255);
  img->setSprite(ui::Sprite::create(
      u.tex("pill" + std::to_string(key), [fill = fill] { return drawPanel(192, 96, fill, rgb(255, 255, 255)); }), {},
      Vec4(44, 44, 44, 44)));
  img->type = ui::ImageType::Sliced;
  b->addComponent<ui::Button>();
  return b;
}

// An on/off switch: a white box, a green check mark while on.
ui::Toggle* checkBox(UiKit& u, const std::string& name, GameObject* parent, Vec2 pos) {
  // The box is the toggle's touch target and the mark is a child stretched over it. The mark must
  // not take touches, or it would cover the box; as checkGraphic it is left for the toggle to show
  // and hide.
  GameObject* box = u.elem(name, parent, Vec2(0.5f), pos, Vec2(170));
  auto* img = u.image(box, u.tex("checkBox", [] { return drawPanel(128, 128, rgb(235, 230, 245), rgb(150, 120, 210)); }));
  auto* t = box->addComponent<ui::Toggle>();
  t->targetGraphic = img;
  GameObject* mark = u.stretch(name + "Check", box);
  auto* m = u.image(mark, u.tex("checkMark", [] { return drawIcon(Icon::Check, 192, rgb(80, 190, 100)); }));
  m->raycastTarget = false;
  t->checkGraphic = m;
  return t;
}

// Title and body are created empty and handed to `opm` at the end, which supplies their words; the
// privacy text takes its own key instead. `opm` must therefore exist before this runs.
void addCredits(UiKit& u, GameObject* root, OptionPanelManager* opm) {
  GameObject* win = nullptr;
  GameObject* credits = modal(u, root, "CreditsPanel", Vec2(980, 1640), &win);
  auto* title = u.text(u.elem("CreditTitleText", win, Vec2(0.5f, 1), Vec2(0, -120), Vec2(700, 140)), "", 84);
  title->raycastTarget = false;
  auto* body = u.text(u.elem("CreditText", win, Vec2(0.5f, 0.5f), Vec2(0, 90), Vec2(860, 1000)), "", 40);
  body->alignment = ui::TextAnchor::UpperCenter;
  body->raycastTarget = false;
  // What the game does not do, said plainly for the grown-ups, on a plate of its own.
  GameObject* privacy = u.elem("PrivacyPlate", win, Vec2(0.5f, 0), Vec2(0, 290), Vec2(880, 400));
  u.image(privacy, u.tex("privacyPlate", [] { return drawPanel(256, 128, rgb(225, 245, 228), rgb(255, 255, 255)); }))
      ->raycastTarget = false;
  liveText(u, u.elem("PrivacyText", privacy, Vec2(0.5f), Vec2(0), Vec2(820, 360)), "PO006", 42, rgb(40, 90, 50));
  GameObject* close = u.iconButton("CreditsCloseButton", win, Icon::Close, u.accent.grey, Vec2(1, 1), Vec2(-95, -95), 150);
  Ref<GameObject> c(credits);
  close->getComponent<ui::Button>()->onClick.add([c] { if (c) c->setActive(false); }, "CreditsPanel.SetActive(false)");
  opm->CreditTitleText = title;
  opm->CreditText = body;
}

// The RateUs component sits on the layer, not the window, so that code holding the layer can fetch
// it with getComponent, as the rate button of the main panel does.
void addRateUs(UiKit& u, GameObject* root) {
  GameObject* win = nullptr;
  GameObject* rate = modal(u, root, "RateUsPanel", Vec2(940, 660), &win);
  auto* rateUs = rate->addComponent<RateUs>();
  Ref<RateUs> r(rateUs);
  localText(u, u.elem("RateUsText", win, Vec2(0.5f, 1), Vec2(0, -120), Vec2(840, 150)), "GS013", 64);
  for (int i = 0; i < 5; ++i) {
    // Stars stand 170 apart around the middle: i = 0 gives x = -340, i = 2 gives 0 and i = 4 gives
    // 340. The ids passed on run from 1 to 5, not from 0.
    GameObject* star = u.iconButton("Star_" + std::to_string(i + 1), win, Icon::Star, u.accent.orange, Vec2(0.5f, 0.5f),
                                    Vec2(-340 + 170 * float(i), 10), 160);
    int id = i + 1;
    star->getComponent<ui::Button>()->onClick.add([r, id] { if (r) r->StarClicked(id); },
                                                  "RateUs.StarClicked(" + std::to_string(id) + ")");
  }
  GameObject* noThanks = pill(u, "NoThanksBtn", win, Vec2(0, -220), Vec2(440, 120), rgb(200, 200, 215));
  localText(u, u.stretch("NoThanksText", noThanks), "GS014", 48);
  noThanks->getComponent<ui::Button>()->onClick.add([r] { if (r) r->Close(); }, "RateUs.Close");
}

// G_Panel is the whole layer, dimming included, not just the window. The three texts start empty
// and are reached through the component's fields.
void addGrownUpCheck(UiKit& u, GameObject* root) {
  GameObject* win = nullptr;
  GameObject* panel = modal(u, root, "GrownUpPanel", Vec2(940, 1400), &win);
  auto* check = panel->addComponent<GrownUpCheck>();
  check->G_Panel = panel;
  auto text = [&](const std::string& name, Vec2 pos, Vec2 size, int fontSize) {
    auto* t = u.text(u.elem(name, win, Vec2(0.5f, 1), pos, size), "", fontSize);
    t->raycastTarget = false;
    return t;
  };
  check->TitleText = text("GrownUpTitle", Vec2(0, -120), Vec2(700, 130), 50);
  check->QuestionText = text("GrownUpQuestion", Vec2(0, -260), Vec2(860, 150), 72);
  check->EntryText = text("GrownUpEntry", Vec2(0, -400), Vec2(400, 130), 96);
  Ref<GrownUpCheck> c(check);
  // 1 2 3 / 4 5 6 / 7 8 9 / erase 0 close
  for (int k = 0; k < 12; ++k) {
    // Integer division picks the row and the remainder the column. k = 0 lands at (-250, 90); k =
    // 10 has column 1 and row 3, so it lands at (0, 90 - 525) = (0, -435), the middle of the
    // bottom row.
    float x = -250.f + 250.f * float(k % 3), y = 90.f - 175.f * float(k / 3);
    GameObject* b = nullptr;
    if (k == 9) {
      b = u.iconButton("GrownUpErase", win, Icon::ArrowLeft, u.accent.grey, Vec2(0.5f), Vec2(x, y), 150);
      b->getComponent<ui::Button>()->onClick.add([c] { if (c) c->Erase(); }, "GrownUpCheck.Erase");
    } else if (k == 11) {
      b = u.iconButton("GrownUpClose", win, Icon::Close, u.accent.grey, Vec2(0.5f), Vec2(x, y), 150);
      b->getComponent<ui::Button>()->onClick.add([c] { if (c) c->Cancel(); }, "GrownUpCheck.Cancel");
    } else {
      // The first nine keys are k + 1; k = 10 is the zero between erase and close. The digit is
      // captured by value below, since this variable ends with the loop pass.
      int digit = k == 10 ? 0 : k + 1;
      b = pill(u, "GrownUpKey_" + std::to_string(digit), win, Vec2(x, y), Vec2(210, 150), rgb(120, 160, 240));
      u.text(u.stretch("GrownUpKeyText_" + std::to_string(digit), b), std::to_string(digit), 72, Color(1))->raycastTarget =
          false;
      b->getComponent<ui::Button>()->onClick.add([c, digit] { if (c) c->Digit(digit); },
                                                 "GrownUpCheck.Digit(" + std::to_string(digit) + ")");
    }
  }
}

// The play options: a switch and its label for each, on a page of their own.
void addPlayOptions(UiKit& u, GameObject* root) {
  GameObject* win = nullptr;
  GameObject* page = modal(u, root, "PlayOptionsPanel", Vec2(980, 1400), &win);
  auto* opts = page->addComponent<PlayOptionSwitches>();
  Ref<PlayOptionSwitches> o(opts);
  liveText(u, u.elem("PlayOptionsTitle", win, Vec2(0.5f, 1), Vec2(-40, -120), Vec2(700, 140)), "PO001", 72);
  GameObject* close = u.iconButton("PlayOptionsCloseButton", win, Icon::Close, u.accent.grey, Vec2(1, 1), Vec2(-95, -95), 150);
  Ref<GameObject> p(page);
  close->getComponent<ui::Button>()->onClick.add([p] { if (p) p->setActive(false); }, "PlayOptionsPanel.SetActive(false)");
  // (bigger buttons has no switch yet: its layouts are still to come)
  const PlayOption shown[] = {PlayOption::ReducedMotion, PlayOption::LeftHanded, PlayOption::OneFingerMouth};
  for (size_t i = 0; i < std::size(shown); ++i) {
    // Copied out of the array so the listener can capture it by value; `shown` is gone by the time
    // a switch is touched.
    PlayOption opt = shown[i];
    std::string name = PlayOptions::key(opt);
    float y = 260 - 260 * float(i);
    ui::Toggle* t = checkBox(u, name + "Toggle", win, Vec2(-330, y));
    // The listener drops the toggle's new value and passes on just which option was touched, so
    // the component has to settle the new state itself.
    t->onValueChanged.add([o, opt](bool) { if (o) o->Toggle(opt); }, "PlayOptionSwitches.Toggle(" + name + ")");
    // The slot is the option's enum value, not the row number i, so reordering or shortening
    // `shown` moves rows on the page without mixing up the switches. Slots of options not shown
    // are left untouched.
    opts->Toggles[size_t(opt)] = t;
    ui::Text* label = liveText(u, u.elem(name + "Text", win, Vec2(0.5f), Vec2(110, y), Vec2(600, 190)), PlayOptions::labelKey(opt), 56);
    label->alignment = ui::TextAnchor::MiddleLeft;
  }
}

}  // namespace

void addOptionsPanels(UiKit& u, GameObject* root, GameObject* gearParent, Vec2 anchor, Vec2 pos, float gearSize) {
  GameObject* win = nullptr;
  GameObject* panel = modal(u, root, "OptionPanel", Vec2(940, 1500), &win);
  auto* opm = panel->addComponent<OptionPanelManager>();
  Ref<OptionPanelManager> o(opm);
  Ref<GameObject> p(panel);

  GameObject* titleIcon = u.elem("OptionsTitleIcon", win, Vec2(0.5f, 1), Vec2(0, -120), Vec2(150));
  u.image(titleIcon, u.tex("gearTitle", [] { return drawIcon(Icon::Gear, 192, rgb(140, 100, 230)); }));
  // The grown-ups' hidden switch of debug runs: five quick taps on the title icon, then
  // the grown-up check (the icon looks and sounds like no button).
  auto* debugSwitch = titleIcon->addComponent<DebugSwitch>();
  // Looked up by name and not built here, so a screen that has a debug panel must create it before
  // calling this function.
  debugSwitch->G_DebugPanel = u.w.findIncludingInactive("DebugPanel");
  Ref<DebugSwitch> ds(debugSwitch);
  // The taps reach the icon through its image, so that image must keep its raycastTarget, unlike
  // the other plain decorations in these panels.
  auto* titleTrigger = titleIcon->addComponent<ui::EventTrigger>();
  titleTrigger->add(ui::PointerEventKind::Down, [ds](ui::PointerEventData&) { if (ds) ds->Tap(); }, "DebugSwitch.Tap");
  GameObject* close = u.iconButton("OptionCloseButton", win, Icon::Close, u.accent.grey, Vec2(1, 1), Vec2(-95, -95), 150);
  opm->Close = close->getComponent<ui::Button>();
  // The panel writes the settings (its own listener, added when it starts); the scene hides it.
  close->getComponent<ui::Button>()->onClick.add([p] { if (p) p->setActive(false); }, "OptionPanel.SetActive(false)");

  // Builds one switch with its label and stores both in the manager through the reference
  // parameters. `op` is the manager's method to run on a change; it is applied to the raw pointer
  // from get(), and the toggle's new value is ignored.
  auto row = [&](const std::string& name, float y, Ref<ui::Toggle>& toggle, Ref<ui::Text>& label, void (OptionPanelManager::*op)()) {
    ui::Toggle* t = checkBox(u, name + "Toggle", win, Vec2(-300, y));
    t->onValueChanged.add([o, op](bool) { if (o) (o.get()->*op)(); }, "OptionPanelManager." + name);
    toggle = t;
    auto* text = u.text(u.elem(name + "Text", win, Vec2(0.5f), Vec2(110, y), Vec2(560, 150)), "", 60);
    text->alignment = ui::TextAnchor::MiddleLeft;
    text->raycastTarget = false;
    label = text;
  };
  row("FX", 420, opm->FX, opm->FxText, &OptionPanelManager::TogleFx);
  row("Music", 230, opm->Music, opm->MusicText, &OptionPanelManager::TogleMusic);

  GameObject* left = u.iconButton("LanguageLeft", win, Icon::ArrowLeft, u.accent.orange, Vec2(0.5f), Vec2(-330, 50), 150);
  GameObject* right = u.iconButton("LanguageRight", win, Icon::ArrowRight, u.accent.orange, Vec2(0.5f), Vec2(330, 50), 150);
  left->getComponent<ui::Button>()->onClick.add([o] { if (o) o->LanguageArrow(-1); }, "OptionPanelManager.LanguageArrow(-1)");
  right->getComponent<ui::Button>()->onClick.add([o] { if (o) o->LanguageArrow(1); }, "OptionPanelManager.LanguageArrow(1)");
  auto* lang = u.text(u.elem("LanguageText", win, Vec2(0.5f), Vec2(0, 50), Vec2(440, 150)), "", 64);
  lang->raycastTarget = false;
  opm->LanguageText = lang;

  GameObject* playBtn = pill(u, "PlayOptionsButton", win, Vec2(0, -150), Vec2(600, 140), rgb(40, 180, 190));
  liveText(u, u.stretch("PlayOptionsButtonText", playBtn), "PO001", 56, Color(1));
  GameObject* creditsBtn = pill(u, "CreditsButton", win, Vec2(0, -320), Vec2(600, 140), rgb(140, 100, 230));
  localText(u, u.stretch("CreditsButtonText", creditsBtn), "OS004", 56, Color(1));
  GameObject* rateBtn = pill(u, "RateUsButton", win, Vec2(0, -490), Vec2(600, 140), rgb(250, 150, 50));
  localText(u, u.stretch("RateUsButtonText", rateBtn), "MW001", 56, Color(1));

  // Added after the main panel, so these layers are later children of `root` and lie over it. The
  // grown-up check comes last to lie over the others.
  addPlayOptions(u, root);
  addCredits(u, root, opm);
  addRateUs(u, root);
  addGrownUpCheck(u, root);

  // The layers are already hidden, so the search has to include inactive objects, and it must come
  // after the builders above. It goes by name across the world, so a second set of panels in the
  // same world would make the names ambiguous.
  Ref<GameObject> play(u.w.findIncludingInactive("PlayOptionsPanel"));
  playBtn->getComponent<ui::Button>()->onClick.add([play] { if (play) play->setActive(true); }, "PlayOptionsPanel.SetActive(true)");
  Ref<GameObject> credits(u.w.findIncludingInactive("CreditsPanel"));
  Ref<GameObject> rate(u.w.findIncludingInactive("RateUsPanel"));
  creditsBtn->getComponent<ui::Button>()->onClick.add([credits] { if (credits) credits->setActive(true); }, "CreditsPanel.SetActive(true)");
  // Play options and credits open over the main panel, which is there again when they close.
  // Rating hides the main panel first and then calls Open instead of activating the layer, leaving
  // it to RateUs how to start.
  rateBtn->getComponent<ui::Button>()->onClick.add(
      [rate, p] {
        if (p) p->setActive(false);
        if (rate)
          if (auto* r = rate->getComponent<RateUs>()) r->Open();
      },
      "RateUs.Open");

  GameObject* gear = u.iconButton("OptionsButton", gearParent, Icon::Gear, u.accent.purple, anchor, pos, gearSize);
  gear->getComponent<ui::Button>()->onClick.add([p] { if (p) p->setActive(true); }, "OptionPanel.SetActive(true)");
}

}  // namespace mw
