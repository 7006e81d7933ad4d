/*
 * Builds the interface tree of a character scene under one canvas that has its own orthographic
 * camera. A small helper struct creates the elements, puts them on the UI layer and asks the art
 * cache for their pictures by key. The tree holds a full-size panel per workshop, then the photo
 * editor, two prompts and a loading overlay, with the pieces not wanted at the start switched off.
 * Buttons get no click handlers here and no pointers are returned, so other code has to look the
 * elements up.
 */
#include "content/character_ui.h"

#include <map>

#include "content/character_def.h"
#include "content/art_cache.h"
#include "content/character_rig.h"
#include "content/character_scene.h"
#include "content/face_meshes.h"
#include "content/ui_art.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

namespace mw {

namespace {

using ui::RectTransform;

// Takes colour channels as 0 to 255 but alpha as 0 to 1: rgb(250, 150, 50) gives about 0.98, 0.59,
// 0.20 with alpha 1.
Color rgb(int r, int g, int b, float a = 1) { return Color(float(r) / 255.f, float(g) / 255.f, float(b) / 255.f, a); }

// Holds only a reference to the world, so it must not outlive it. The raw pointers it hands out
// are not freed here.
struct UiBuilder {
  World& w;

  // The callers' lambdas capture locals by reference, so `make` may only run before this call
  // returns. A key has to stand for one picture.
  std::shared_ptr<Texture> tex(const std::string& key, const std::function<Image()>& make) {
    return artTexture("ui/" + key, make);
  }

  // An element anchored at `anchor` of its parent, `pos` from there, of `size`.
  GameObject* elem(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject* g = w.createObject(name, parent);
    g->setLayer(kLayerUI);
    auto* rt = g->addComponent<RectTransform>();
    // With both anchors on one point the size delta is the element's full size, whatever the
    // parent measures. Anchor (1, 1) with position (-115, -310) means 115 left of and 310 below
    // the parent's top right corner.
    rt->setAnchors(anchor, anchor);
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(pos);
    return g;
  }
  GameObject* stretch(const std::string& name, GameObject* parent) {
    GameObject* g = w.createObject(name, parent);
    g->setLayer(kLayerUI);
    g->addComponent<RectTransform>()->stretchToParent();
    return g;
  }
  ui::Image* image(GameObject* g, std::shared_ptr<Texture> t, Color c = Color(1)) {
    auto* im = g->addComponent<ui::Image>();
    // Without a texture no sprite is set and only the colour counts. The loading overlay and its
    // bar use this for plain fills.
    if (t) im->setSprite(t);
    im->color = c;
    return im;
  }
  GameObject* iconButton(const std::string& name, GameObject* parent, Icon icon, const Color& accent, Vec2 anchor,
                         Vec2 pos, float size = 180) {
    GameObject* g = elem(name, parent, anchor, pos, Vec2(size));
    // The accent is part of the key because one icon appears in several colours: Close is blue on
    // SelfieOutBtn and grey on CancelBtn. The element's size is left out, since the icon is drawn
    // at 192 pixels for every button.
    image(g, tex(std::string(iconName(icon)) + std::to_string(int(accent.r * 255)) + std::to_string(int(accent.g * 255)) +
                     std::to_string(int(accent.b * 255)),
                 [&] { return drawIcon(icon, 192, accent); }));
    g->addComponent<ui::Button>();
    return g;
  }
  GameObject* table(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, const Color& fill) {
    GameObject* g = elem(name, parent, Vec2(0.5f, 0), pos, size);
    auto t = tex("panel" + std::to_string(int(fill.r * 255)) + std::to_string(int(fill.g * 255)),
                 [&] { return drawPanel(256, 128, fill, Color(1, 1, 1, 1)); });
    auto* im = g->addComponent<ui::Image>();
    // A border of 40 on the 256 x 128 panel leaves a 176 x 48 middle to stretch, so the rounded
    // corners keep their shape on tables of different widths.
    im->setSprite(ui::Sprite::create(t, {}, Vec4(40, 40, 40, 40)));
    im->type = ui::ImageType::Sliced;
    return g;
  }
  ui::Text* text(GameObject* g, const std::string& s, int size, Color c = Color(0.2f, 0.16f, 0.3f, 1)) {
    auto* t = g->addComponent<ui::Text>();
    t->setText(s);
    t->fontSize = size;
    t->alignment = ui::TextAnchor::MiddleCenter;
    t->color = c;
    return t;
  }
};

}  // namespace

// Expects the rig's bottle colours and backgrounds to be filled already, as both are read here.
// The order of creation also counts: a later sibling is drawn over an earlier one, which is why
// the loading overlay comes last.
void buildCharacterUi(World& w, const CharacterDef& d, CharacterRig& rig) {
  UiBuilder u{w};
  const Color pinkA = rgb(240, 100, 160), purpleA = rgb(140, 100, 230), tealA = rgb(40, 180, 190),
              orangeA = rgb(250, 150, 50), blueA = rgb(70, 140, 240), greyA = rgb(120, 120, 150), greenA = rgb(80, 190, 100);

  GameObject* uiCamObj = w.createObject("UICamera");
  uiCamObj->setLayer(kLayerUI);
  uiCamObj->transform().setLocalPosition(Vec3(0, 0, -1000));
  auto* uiCam = uiCamObj->addComponent<Camera>();
  uiCam->orthographic = true;
  uiCam->orthographicSize = 10;
  // Drawn after cameras of lower depth. Clearing only the depth buffer keeps the picture they left
  // and stops their geometry from hiding the interface.
  uiCam->depth = 1;
  uiCam->clearFlags = CameraClearFlags::Depth;
  // Only layer 5 passes this mask (1 << 5 = 32). An element left on another layer would not show,
  // hence the setLayer call in each helper that creates one.
  uiCam->cullingMask = 1u << kLayerUI;
  uiCam->nearClipPlane = 0.3f;
  uiCam->farClipPlane = 200;

  GameObject* root = w.createObject("UI");
  root->setLayer(kLayerUI);
  root->addComponent<RectTransform>();
  auto* canvas = root->addComponent<ui::Canvas>();
  canvas->renderMode = ui::RenderMode::ScreenSpaceCamera;
  canvas->setWorldCamera(uiCam);
  // Has to lie between the camera's clip planes, 0.3 and 200, or the whole interface would be cut
  // away.
  canvas->planeDistance = 100;
  canvas->referenceResolution = Vec2(1080, 1920);
  canvas->scaleMode = ui::ScaleMode::Expand;  // tall phones and tablets keep every tool in view

  // ---- navigation: markers at the top, arrows at the sides, change character
  GameObject* mainMenu = u.stretch("MainMenuPanel", root);
  u.iconButton("ChangeCharacterButton", mainMenu, Icon::ChangeCharacter, greyA, Vec2(0, 1), Vec2(115, -115), 170);
  GameObject* markers = u.elem("ScreenMarkers", mainMenu, Vec2(0.5f, 1), Vec2(0, -100), Vec2(520, 120));
  const Icon markerIcons[] = {Icon::MarkerMakeup, Icon::MarkerGrimace, Icon::MarkerHair, Icon::MarkerPose};
  // Centres run from -195 to 195 in steps of 130, so markers 110 wide stand 20 apart. The first is
  // opaque and the others half transparent, matching the makeup workshop that is open at the
  // start.
  for (int i = 0; i < 4; ++i) {
    GameObject* m = u.elem("ScreenMarker_" + std::to_string(i), markers, Vec2(0.5f, 0.5f),
                           Vec2(-195 + 130 * float(i), 0), Vec2(110));
    u.image(m, u.tex(std::string("marker") + iconName(markerIcons[i]), [&] { return drawIcon(markerIcons[i], 128, rgb(150, 105, 210)); }),
            i == 0 ? Color(1, 1, 1, 1) : Color(1, 1, 1, 0.5f));
  }
  u.iconButton("PreviousWorkShopButton", mainMenu, Icon::ArrowLeft, orangeA, Vec2(0, 0.5f), Vec2(100, -140), 165);
  u.iconButton("NextWorkShopButton", mainMenu, Icon::ArrowRight, orangeA, Vec2(1, 0.5f), Vec2(-100, -140), 165);

  // ---- makeup tools
  GameObject* makeup = u.stretch("MakeupPanel", root);
  u.iconButton("Makeup_Lamp", makeup, Icon::Lamp, rgb(250, 200, 60), Vec2(1, 1), Vec2(-115, -310), 170);
  u.iconButton("Makeup_EraseAll", makeup, Icon::EraseAll, pinkA, Vec2(0, 1), Vec2(115, -310), 170);
  u.iconButton("Makeup_Erase", makeup, Icon::Sponge, pinkA, Vec2(0, 0.5f), Vec2(100, 170), 165);
  GameObject* brush = u.iconButton("Makeup_Brush", makeup, Icon::Brush, pinkA, Vec2(1, 0.5f), Vec2(-100, 170), 165);
  // the three brush sizes fan out below the brush when it is opened
  GameObject* sizes = u.elem("BrushSizes", brush, Vec2(0.5f, 0.5f), Vec2(0, -250), Vec2(140, 400));
  u.iconButton("BrushSmall", sizes, Icon::BrushSmall, pinkA, Vec2(0.5f, 0.5f), Vec2(0, 130), 125);
  u.iconButton("BrushMid", sizes, Icon::BrushMid, pinkA, Vec2(0.5f, 0.5f), Vec2(0, 0), 125);
  u.iconButton("BrushBig", sizes, Icon::BrushBig, pinkA, Vec2(0.5f, 0.5f), Vec2(0, -130), 125);
  // Switching off the parent hides all three size buttons at once, and they need no state of their
  // own.
  sizes->setActive(false);
  GameObject* potTable = u.table("Makeup_Table", makeup, Vec2(0, 175), Vec2(1040, 330), rgb(255, 205, 225));
  // The name goes into both the object's name and the picture key, so it must be unique within the
  // table.
  struct Pot { const char* name; Color c; };
  const Pot pots[] = {{"Orange", rgb(250, 140, 40)}, {"Brown", rgb(140, 85, 45)},  {"Purple", rgb(150, 80, 210)},
                      {"Pink", rgb(250, 120, 180)},  {"Red", rgb(230, 50, 50)},    {"Green", rgb(70, 190, 80)},
                      {"Blue", rgb(60, 120, 235)},   {"Black", rgb(35, 35, 45)},   {"White", rgb(250, 250, 250)},
                      {"Yellow", rgb(250, 220, 50)}, {"Cyan", rgb(60, 215, 230)}};
  for (int i = 0; i < 11; ++i) {
    // Eleven pots fall into a row of six and a row of five. Pot 7 gets row 1, column 1 and so x =
    // -340 + 170 = -170.
    int row = i < 6 ? 0 : 1, col = row == 0 ? i : i - 6;
    // The upper row spans -425 to 425 and the lower one -340 to 340. Both are centred, with the
    // lower pots half a step (85) off the upper ones.
    float x = row == 0 ? -425 + 170 * float(col) : -340 + 170 * float(col);
    GameObject* pot = u.elem(std::string("Pot_") + pots[i].name, potTable, Vec2(0.5f, 0.5f),
                             Vec2(x, row == 0 ? 72 : -78), Vec2(150));
    u.image(pot, u.tex(std::string("pot") + pots[i].name, [&] { return drawPaintPot(160, pots[i].c); }));
    pot->addComponent<ui::Button>();
  }

  // ---- grimace tools
  GameObject* grimace = u.stretch("GrimacePanel", root);
  u.iconButton("Grimace_EraseAll", grimace, Icon::ResetFace, purpleA, Vec2(0, 1), Vec2(115, -310), 170);
  u.iconButton("Grimace_Help", grimace, Icon::Help, purpleA, Vec2(1, 1), Vec2(-115, -310), 170);
  GameObject* cord = u.elem("Grimace_Random", grimace, Vec2(0.5f, 1), Vec2(-330, -260), Vec2(120, 420));
  u.image(cord, u.tex("cordPurple", [&] { return drawPullCord(120, 420, purpleA); }));
  // A small marker without a picture, 60 above the cord's lower end. As a child of the cord it
  // follows when the cord moves.
  u.elem("PullReference", cord, Vec2(0.5f, 0), Vec2(0, 60), Vec2(10));
  u.iconButton("RandomIcon", cord, Icon::Random, purpleA, Vec2(0.5f, 0), Vec2(0, -60), 110);
  GameObject* faces = u.table("Grimace_Faces", grimace, Vec2(0, 130), Vec2(960, 230), rgb(220, 205, 255));
  const Icon mouthIcons[] = {Icon::MouthPlain, Icon::MouthSmile, Icon::MouthGrin, Icon::MouthZigzag};
  // Runs parallel to mouthIcons: entry i of both describes the same button, so a change of order
  // has to be made in both arrays.
  const char* maskNames[] = {"Mask_Mouth", "Mask_Smile", "Mask_Grin", "Mask_Zigzag"};
  for (int i = 0; i < 4; ++i)
    u.iconButton(maskNames[i], faces, mouthIcons[i], purpleA, Vec2(0.5f, 0.5f), Vec2(-330 + 220 * float(i), 0), 190);

  // ---- hair tools
  GameObject* hairPanel = u.stretch("HairPanel", root);
  GameObject* bottles = u.table("Hair_Paint", hairPanel, Vec2(0, 150), Vec2(1050, 290), rgb(200, 240, 240));
  for (int i = 0; i < kHairColourCount; ++i) {
    // One index picks both the name and the colour, so rig.bottleColours needs at least
    // kHairColourCount entries in the order of kHairColourNames.
    std::string n = kHairColourNames[size_t(i)];
    // Steps of 92 leave 6 between bottles 86 wide. Bottle 10 lands at 460, the mirror of the
    // first, so eleven of them fill the row evenly.
    GameObject* bt = u.elem("Bottle_" + n, bottles, Vec2(0.5f, 0.5f), Vec2(-460 + 92 * float(i), 0), Vec2(86, 200));
    Color c = rig.bottleColours[size_t(i)];
    u.image(bt, u.tex("bottle" + n, [&] { return drawBottle(86, 200, c); }));
    bt->addComponent<ui::Button>();
  }
  GameObject* showerBtn = u.iconButton("Hair_Shower", hairPanel, Icon::Shower, tealA, Vec2(1, 0.5f), Vec2(-115, 260), 190);
  u.elem("ShowerReference", showerBtn, Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(10));

  // ---- pose tools
  GameObject* pose = u.stretch("NewPosePanel", root);
  GameObject* bgCord = u.elem("Pose_Background", pose, Vec2(0.5f, 1), Vec2(330, -260), Vec2(120, 420));
  u.image(bgCord, u.tex("cordBlue", [&] { return drawPullCord(120, 420, blueA); }));
  u.elem("PullReferenceBackground", bgCord, Vec2(0.5f, 0), Vec2(0, 60), Vec2(10));
  GameObject* poseTable = u.table("Pose_Table", pose, Vec2(0, 140), Vec2(1040, 250), rgb(210, 225, 255));
  u.iconButton("PoseBtn", poseTable, Icon::Pose, blueA, Vec2(0.5f, 0.5f), Vec2(-400, 0), 180);
  u.iconButton("ZoomInBtn", poseTable, Icon::ZoomIn, blueA, Vec2(0.5f, 0.5f), Vec2(-200, 0), 180);
  u.iconButton("ZoomOutBtn", poseTable, Icon::ZoomOut, blueA, Vec2(0.5f, 0.5f), Vec2(0, 0), 180);
  u.iconButton("SelfieInBtn", poseTable, Icon::Selfie, blueA, Vec2(0.5f, 0.5f), Vec2(200, 0), 180);
  u.iconButton("CameraBtn", poseTable, Icon::Camera, greenA, Vec2(0.5f, 0.5f), Vec2(400, 0), 200);
  // A child of the panel and not of the table, so it can show while the table is switched off.
  GameObject* selfieOut = u.iconButton("SelfieOutBtn", pose, Icon::Close, blueA, Vec2(1, 1), Vec2(-115, -310), 170);
  selfieOut->setActive(false);
  GameObject* camBackground = u.stretch("CamBackground", root);  // the front camera feed
  camBackground->setActive(false);
  u.image(camBackground, nullptr, Color(0, 0, 0, 1));

  // Only the makeup tools show at start: the navigation slides the others in (and
  // activates them) when their workshop opens.
  for (GameObject* g : {cord, faces, bottles, showerBtn, bgCord, poseTable})
    g->setActive(false);
  // No pointer was kept for these two, so they are looked up by name. If a button is renamed above
  // but not here, the null check passes over it in silence and it stays visible at the start.
  for (const char* n : {"Grimace_EraseAll", "Grimace_Help"})
    if (GameObject* g = w.findIncludingInactive(n)) g->setActive(false);

  // ---- capture and photo editor
  GameObject* bgPanel = u.stretch("BackgroundPanel", root);
  GameObject* bgImage = u.stretch("I_background", bgPanel);
  // A rig without backgrounds gives an image with no sprite. The check keeps index 0 from being
  // read in an empty list.
  u.image(bgImage, rig.backgrounds.empty() ? nullptr : rig.backgrounds[0]);
  bgImage->setActive(false);
  GameObject* savePanel = u.stretch("SavePanel", root);
  savePanel->setActive(false);
  // The outer object stays active and only its panel is switched off, so showing the editor takes
  // a single setActive on EditScreenshotPanel.
  GameObject* editor = u.stretch("PhotoEditor", root);
  GameObject* editPanel = u.stretch("EditScreenshotPanel", editor);
  editPanel->setActive(false);
  u.image(u.stretch("ScreenshotImg", editPanel), nullptr, Color(1));
  // Made after the screenshot and before the text and buttons, so stickers lie over the picture
  // but under the controls.
  u.stretch("StickerLayer", editPanel);
  GameObject* label = u.elem("TextOnScreenshot", editPanel, Vec2(0.5f, 0.5f), Vec2(0, -300), Vec2(800, 160));
  u.text(label, "", 80, Color(1, 1, 1, 1));
  u.iconButton("ShareBtn", editPanel, Icon::Share, greenA, Vec2(1, 0), Vec2(-130, 130), 190);
  u.iconButton("CancelBtn", editPanel, Icon::Close, greyA, Vec2(0, 1), Vec2(115, -115), 170);
  u.iconButton("EditTextBtn", editPanel, Icon::Text, orangeA, Vec2(0, 0), Vec2(130, 130), 190);
  u.iconButton("StickersBtn", editPanel, Icon::Sticker, orangeA, Vec2(0.5f, 0), Vec2(0, 130), 190);
  GameObject* del = u.elem("DeleteZone", editPanel, Vec2(0.5f, 1), Vec2(0, -140), Vec2(200));
  u.image(del, u.tex("delete", [&] { return drawIcon(Icon::EraseAll, 192, rgb(230, 70, 70)); }));
  del->setActive(false);

  // ---- rate-us prompt and the authorisation panel (hidden until asked for)
  GameObject* rate = u.elem("RateUsPanel", root, Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(900, 620));
  u.image(rate, u.tex("ratePanel", [&] { return drawPanel(256, 192, rgb(255, 248, 225), rgb(255, 255, 255)); }));
  u.text(u.elem("RateUsText", rate, Vec2(0.5f, 1), Vec2(0, -120), Vec2(800, 150)), "You like the game ?", 64);
  // Object names count from 1 while the index counts from 0: i = 0 makes Star_1 at x = -320 and i
  // = 4 makes Star_5 at 320.
  for (int i = 0; i < 5; ++i)
    u.iconButton("Star_" + std::to_string(i + 1), rate, Icon::Star, orangeA, Vec2(0.5f, 0.5f), Vec2(-320 + 160 * float(i), 0), 150);
  GameObject* noThanks = u.elem("NoThanksBtn", rate, Vec2(0.5f, 0), Vec2(0, 100), Vec2(420, 110));
  u.image(noThanks, u.tex("pillGrey", [&] { return drawPanel(256, 96, rgb(200, 200, 215), rgb(255, 255, 255)); }));
  noThanks->addComponent<ui::Button>();
  u.text(u.elem("NoThanksText", noThanks, Vec2(0.5f, 0.5f), Vec2(0), Vec2(400, 100)), "No thanks", 48);
  rate->setActive(false);
  GameObject* auth = u.elem("AutorizationPanel", root, Vec2(0.5f, 0.5f), Vec2(0), Vec2(900, 600));
  // Shares the key of the rate-us panel, which works because both draw the same panel with the
  // same colours. A different look here needs a key of its own.
  u.image(auth, u.tex("ratePanel", [&] { return drawPanel(256, 192, rgb(255, 248, 225), rgb(255, 255, 255)); }));
  u.text(u.elem("AutorizationText", auth, Vec2(0.5f, 0.5f), Vec2(0, 60), Vec2(800, 360)),
         "We need to access your camera and storage space to be able to take and save the photo.", 44);
  u.iconButton("RequestValidation", auth, Icon::Star, greenA, Vec2(0.5f, 0), Vec2(0, 110), 150);
  auth->setActive(false);

  // ---- loading overlay: drawn over everything, faded by its group
  GameObject* loading = u.stretch("LoadingOverlay", root);
  auto* group = loading->addComponent<ui::CanvasGroup>();
  // The overlay stays active but unseen at alpha 0. Since it covers the full screen, it must also
  // let touches through, or the tools beneath would not respond.
  group->alpha = 0;
  group->blocksRaycasts = false;
  u.image(loading, nullptr, rgb(255, 214, 230));
  GameObject* bar = u.elem("LoadingBar", loading, Vec2(0.5f, 0.5f), Vec2(0, -200), Vec2(700, 60));
  u.image(bar, nullptr, rgb(255, 255, 255));
  GameObject* fill = u.elem("Fill", bar, Vec2(0, 0.5f), Vec2(0), Vec2(0, 60));
  auto* fillRt = fill->getComponent<RectTransform>();
  // Tied to the bar's left edge over its full height. With the pivot on that same edge, added
  // width grows to the right only.
  fillRt->setAnchors(Vec2(0, 0), Vec2(0, 1));
  fillRt->setPivot(Vec2(0, 0.5f));
  u.image(fill, nullptr, pinkA);
  auto* slider = bar->addComponent<ui::Slider>();
  slider->fillRect = fillRt;
  // The slider only displays progress, so a touch must not drag it.
  slider->interactable = false;
  u.text(u.elem("LoadingText", loading, Vec2(0.5f, 0.5f), Vec2(0, -60), Vec2(800, 120)), "Loading...", 64);
  (void)d;
}

}  // namespace mw
