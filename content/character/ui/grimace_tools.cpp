#include <string>

#include "content/character/ui/panels.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/sprite.h"
#include "engine/ui/toggle.h"

namespace mw {

// Hidden at start: the navigation slides them in when the grimace workshop opens.
void addGrimaceTools(UiKit& u, GameObject* root) {
  GameObject* grimace = u.stretch("GrimacePanel", root);
  u.iconButton("Grimace_EraseAll", grimace, Icon::ResetFace, u.accent.purple, Vec2(0, 1), Vec2(115, -310), 170);
  u.iconButton("Grimace_Help", grimace, Icon::Help, u.accent.purple, Vec2(1, 1), Vec2(-115, -310), 170);
  GameObject* cord = u.pullCord("Grimace_Random", "PullReference", grimace, Vec2(-230, -50), u.accent.purple, "cordPurple");
  // the die hangs under the handle, just out of the cord's reach
  u.iconButton("RandomIcon", cord->transform().find("PullReference")->gameObject(), Icon::Random, u.accent.purple,
               Vec2(0.5f, 0.5f), Vec2(0, -160), 110);
  GameObject* faces = u.table("Grimace_Faces", grimace, Vec2(0, 130), Vec2(960, 230), rgb(220, 205, 255));
  const Icon mouthIcons[] = {Icon::MouthPlain, Icon::MouthSmile, Icon::MouthGrin, Icon::MouthZigzag};
  const char* maskNames[] = {"Mask_Mouth", "Mask_Smile", "Mask_Grin", "Mask_Zigzag"};
  for (int i = 0; i < 4; ++i)
    u.iconButton(maskNames[i], faces, mouthIcons[i], u.accent.purple, Vec2(0.5f, 0.5f), Vec2(-330 + 220 * float(i), 0), 190);
  // The one-finger mouth's switch, under the reset button: a green tick on it while on.
  GameObject* one = u.elem("Grimace_OneFinger", grimace, Vec2(0, 1), Vec2(115, -500), Vec2(150));
  auto* oneImg = u.image(one, u.tex("oneFinger", [] { return drawIcon(Icon::OneFinger, 192, rgb(140, 100, 230)); }));
  auto* oneToggle = one->addComponent<ui::Toggle>();
  oneToggle->targetGraphic = oneImg;
  GameObject* tick = u.elem("Grimace_OneFingerOn", one, Vec2(1, 1), Vec2(-22, -22), Vec2(70));
  auto* tickImg = u.image(tick, u.tex("tickBadge", [] { return drawIcon(Icon::Check, 96, rgb(80, 190, 100)); }));
  tickImg->raycastTarget = false;
  oneToggle->checkGraphic = tickImg;
  oneToggle->setIsOnWithoutNotify(false);
  GameObject* undo = addUndoButton(u, grimace, "Grimace_Undo", u.accent.purple);
  for (GameObject* g : {cord, faces, one, undo}) g->setActive(false);
  for (const char* n : {"Grimace_EraseAll", "Grimace_Help"})
    if (GameObject* g = u.w.findIncludingInactive(n)) g->setActive(false);
  addChallengeTools(u, grimace);
}

// The matching challenge: its button and the check button above the mouth table, inside
// the workshop arrows (over the shirt, clear of every controller), the target picture at the top
// beside the help (over the hair), the score over the chest with its burst behind it, the
// target shown big over everything. Hidden until the challenge component shows them.
void addChallengeTools(UiKit& u, GameObject* grimace) {
  u.iconButton("Grimace_Challenge", grimace, Icon::Challenge, u.accent.orange, Vec2(0, 0), Vec2(330, 375), 180)
      ->setActive(false);
  u.iconButton("Grimace_Check", grimace, Icon::Check, u.accent.green, Vec2(1, 0), Vec2(-330, 375), 180)
      ->setActive(false);

  GameObject* target = u.elem("ChallengeTarget", grimace, Vec2(1, 1), Vec2(-320, -440), Vec2(220, 380));
  auto frameTex = u.tex("panelFrame", [] { return drawPanel(128, 128, Color(1, 1, 1, 1), rgb(140, 100, 230)); });
  auto* frame = target->addComponent<ui::Image>();
  frame->setSprite(ui::Sprite::create(frameTex, {}, Vec4(24, 24, 24, 24)));
  frame->type = ui::ImageType::Sliced;
  target->addComponent<ui::Button>();
  GameObject* model = u.elem("Model", target, Vec2(0.5f, 0.5f), Vec2(0), Vec2(196, 348));
  u.image(model, nullptr, Color(1))->raycastTarget = false;
  target->setActive(false);

  GameObject* burst = u.elem("ChallengeBurst", grimace, Vec2(0.5f, 0), Vec2(0, 420), Vec2(0));
  const Color colours[] = {rgb(255, 200, 40), rgb(240, 100, 160), rgb(40, 180, 190), rgb(250, 150, 50)};
  for (int i = 0; i < 14; ++i) {
    GameObject* star = u.elem("BurstStar_" + std::to_string(i), burst, Vec2(0.5f, 0.5f), Vec2(0), Vec2(i % 2 ? 100 : 140));
    u.image(star, u.tex("gemStar", [] { return drawStar(128); }), colours[i % 4])->raycastTarget = false;
  }
  burst->setActive(false);

  GameObject* score = u.table("ChallengeScore", grimace, Vec2(0, 420), Vec2(600, 280), rgb(255, 244, 214));
  score->getComponent<ui::Image>()->raycastTarget = false;
  score->addComponent<ui::CanvasGroup>()->blocksRaycasts = false;
  u.text(u.elem("percent_text", score, Vec2(0.5f, 0.5f), Vec2(0, 45), Vec2(560, 160)), "", 150, rgb(140, 100, 230))
      ->raycastTarget = false;
  GameObject* gem = u.elem("ScoreGem", score, Vec2(0.5f, 0.5f), Vec2(-110, -80), Vec2(90));
  u.image(gem, u.tex("gemStar", [] { return drawStar(128); }), rgb(255, 190, 40))->raycastTarget = false;
  GameObject* gems = u.elem("ScoreGems_text", score, Vec2(0.5f, 0.5f), Vec2(45, -80), Vec2(220, 90));
  ui::Text* gemsText = u.text(gems, "", 72, rgb(230, 140, 20));
  gemsText->alignment = ui::TextAnchor::MiddleLeft;
  gemsText->raycastTarget = false;
  score->setActive(false);

  // The picture has the screen's shape: the same share of each side around it fits it.
  GameObject* big = u.stretch("ChallengeTargetBig", grimace);
  u.image(big, nullptr, Color(0.1f, 0.06f, 0.18f, 0.75f));
  big->addComponent<ui::Button>();
  GameObject* bigFrame = u.stretch("ChallengeTargetBigFrame", big);
  bigFrame->getComponent<ui::RectTransform>()->setAnchors(Vec2(0.06f), Vec2(0.94f));
  bigFrame->getComponent<ui::RectTransform>()->setSizeDelta(Vec2(28));
  auto* bigFrameImage = bigFrame->addComponent<ui::Image>();
  bigFrameImage->setSprite(ui::Sprite::create(frameTex, {}, Vec4(24, 24, 24, 24)));
  bigFrameImage->type = ui::ImageType::Sliced;
  bigFrameImage->raycastTarget = false;
  GameObject* bigImage = u.stretch("ChallengeTargetBigImage", big);
  bigImage->getComponent<ui::RectTransform>()->setAnchors(Vec2(0.06f), Vec2(0.94f));
  u.image(bigImage, nullptr, Color(1))->raycastTarget = false;
  big->setActive(false);
}

}  // namespace mw
