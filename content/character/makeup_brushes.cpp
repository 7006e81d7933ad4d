#include "content/character/makeup_brushes.h"

#include "content/art_cache.h"
#include "content/character/paint_pots.h"
#include "content/character/ui/kit.h"
#include "content/character_rig.h"
#include "content/character_scene.h"
#include "content/ui_art.h"
#include "engine/anim/animator.h"
#include "engine/audio/sound_emitter.h"
#include "engine/core/world.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "game/core/GameManagerScript.h"
#include "game/makeup_hair/ChooseBrush.h"
#include "game/makeup_hair/TexturePainter.h"
#include "game/navigation/MenusAnimationsManager.h"
#include "game/sound/SoundManager.h"

namespace mw {

namespace {

// A pot at rest is closed; "Open" lifts it a little bigger and it stays so until "Close":
// no bigger than its place on the table, so an open pot never covers its neighbours.
constexpr float kPotOpenScale = float(kPotPitch) / float(kPotSize) - 0.01f;
ControllerPtr buildPotController() {
  auto ctl = std::make_shared<AnimatorController>();
  ctl->name = "PaintPot";
  ctl->addTrigger("Open");
  ctl->addTrigger("Close");
  AnimatorLayer& l = ctl->addLayer("Base");
  auto still = [](const char* name, float s) {
    auto c = std::make_shared<AnimationClip>(name, true);
    for (int a = 0; a < 2; ++a) c->scale("", a, AnimationCurve::linear(0, s, 1, s));
    return c;
  };
  auto open = std::make_shared<AnimationClip>("Open", false);
  auto close = std::make_shared<AnimationClip>("Close", false);
  for (int a = 0; a < 2; ++a) {
    open->scale("", a, AnimationCurve({{0, 1}, {0.12f, 1.22f}, {0.24f, 1.06f}, {0.3f, kPotOpenScale}}));
    close->scale("", a, AnimationCurve({{0, kPotOpenScale}, {0.1f, 0.92f}, {0.2f, 1}}));
  }
  l.addState("iddleClose", Motion(still("iddleClose", 1)));
  AnimatorState& o = l.addState("Open", Motion(open));
  l.addState("iddleOpen", Motion(still("iddleOpen", kPotOpenScale)));
  AnimatorState& c = l.addState("Close", Motion(close));
  for (AnimatorState* s : {&o, &c}) {
    AnimatorTransition& t = s->addTransition(s == &o ? "iddleOpen" : "iddleClose");
    t.hasExitTime = true;
    t.exitTime = 1;
  }
  l.addAnyStateTransition("Open").when("Open");
  l.addAnyStateTransition("Close").when("Close");
  return ctl;
}

// A tool that is picked up: "Use" (the sponge) or the brush triggers raise it and hold it
// tilted; "Stop" / "NoBrush" put it down.
ControllerPtr buildToolController(const std::string& name, const std::vector<std::string>& up,
                                  const std::string& down) {
  // Makes one held state for each trigger in up, named like the trigger, plus Rest and React. The
  // brush gets three held states and the sponge one. The down trigger must not also be in up,
  // since it leads to Rest.
  auto ctl = std::make_shared<AnimatorController>();
  ctl->name = name;
  AnimatorLayer& l = ctl->addLayer("Base");
  auto rest = std::make_shared<AnimationClip>("Rest", true);
  // Rest drives the same two scale axes as the other clips, so going back to it returns the tool
  // to scale 1.
  for (int a = 0; a < 2; ++a) rest->scale("", a, AnimationCurve::linear(0, 1, 1, 1));
  l.addState("Rest", Motion(rest));
  for (const std::string& trig : up) {
    ctl->addTrigger(trig);
    auto held = std::make_shared<AnimationClip>(trig, true);
    for (int a = 0; a < 2; ++a)
      held->scale("", a, AnimationCurve({{0, 1}, {0.15f, 1.22f}, {0.3f, 1.1f}, {0.9f, 1.14f}, {1.5f, 1.1f}}));
    l.addState(trig, Motion(held));
    // Allowing a transition to itself lets the lift play again when the same trigger fires twice,
    // such as choosing the small brush while it is already held.
    l.addAnyStateTransition(trig).when(trig).canTransitionToSelf = true;
  }
  ctl->addTrigger(down);
  l.addAnyStateTransition("Rest").when(down);
  // "React" as its workshop opens or closes: a quick bounce, then down at rest.
  ctl->addTrigger("React");
  // The two axes move in opposite directions: at 0.09 x is 1.12 while y is 0.88, and at 0.2 x is
  // 0.94 while y is 1.06. Both end at 1, which matches Rest.
  auto react = std::make_shared<AnimationClip>("React", false);
  for (int a = 0; a < 2; ++a)
    react->scale("", a, AnimationCurve({{0, 1}, {0.09f, a == 1 ? 0.88f : 1.12f}, {0.2f, a == 1 ? 1.06f : 0.94f}, {0.32f, 1}}));
  // React leads to Rest and not to the state it interrupted, so a held tool must be triggered
  // again to be raised.
  l.addState("React", Motion(react)).addTransition("Rest").hasExitTime = true;
  l.addAnyStateTransition("React").when("React");
  return ctl;
}

// A particle effect on the interface (drawn by the interface camera) in the paint colour.
ParticleSystem* uiEffect(World& w, GameObject* parent, const std::string& name, const MaterialPtr& m) {
  // Without a parent the effect stays unparented in the world. The values below are defaults for a
  // steady effect; both callers here turn them into a single burst.
  GameObject* g = w.createObject(name);
  if (parent) g->transform().setParent(&parent->transform(), false);
  g->setLayer(kLayerUI);
  auto* ps = g->addComponent<ParticleSystem>();
  ps->playOnAwake = true;
  ps->material = m;
  ps->startColor = Color(1);
  ps->startSize = 0.45f;
  ps->startSpeed = 2.f;
  ps->startLifetime = 0.8f;
  ps->coneAngle = 80;
  ps->emissionRate = 8;
  return ps;
}

// A missing object or button is passed over without a word. The listener is added to those already
// there, so one button can be bound several times, as the size buttons are.
void bindButton(World& w, const std::string& name, std::function<void()> fn, const std::string& label) {
  GameObject* g = w.findIncludingInactive(name);
  auto* b = g ? g->getComponent<ui::Button>() : nullptr;
  if (b) b->onClick.add(std::move(fn), label);
}

}  // namespace

// Copies the colour on each late update, so a change of the material reaches the image without
// anyone announcing it. With no material the image keeps its own colour.
void TintFromMaterial::lateUpdate() {
  if (!material) return;
  if (auto* img = getComponent<ui::Image>()) img->color = material->color();
}

void attachMakeupBrushes(World& w, CharacterRig& rig) {
  GameObject* camObj = w.findIncludingInactive("Main Camera");
  auto* hub = camObj ? camObj->getComponent<GameManagerScript>() : nullptr;
  auto* painter = camObj ? camObj->getComponent<TexturePainter>() : nullptr;
  auto* nav = camObj ? camObj->getComponent<MenusAnimationsManager>() : nullptr;
  if (!hub || !painter || !nav) return;
  painter->PaintLayer = 1u << rig.paintLayer;

  auto* brush = camObj->addComponent<ChooseBrush>();
  hub->BrushManager = camObj;
  brush->Sc_GameManager = hub;
  Color* colours[] = {&brush->Orange, &brush->Brown, &brush->Purple, &brush->Pink,   &brush->Red,  &brush->Green,
                      &brush->Blue,   &brush->Black, &brush->White,  &brush->Yellow, &brush->Cyan};
  for (int i = 0; i < kPaintPotCount; ++i) *colours[i] = paintPots()[size_t(i)].colour;

  // the tint of the brush effects
  brush->Effect_Material = Material::create(ShaderKind::UnlitTransparent, Color(1));
  brush->Effect_Material->name = "BrushEffect";
  brush->Effect_Material->setMainTexture(artTexture("sparkle", [] { return drawSparkle(64); }));

  UiKit u{w};
  GameObject* brushBtn = w.findIncludingInactive("Makeup_Brush");
  GameObject* spongeBtn = w.findIncludingInactive("Makeup_Erase");
  GameObject* table = w.findIncludingInactive("Makeup_Table");
  // the three brush effects: a ring of paint drops around the brush button in the paint
  // colour, more and bigger drops for a bigger brush; the sponge's foam round its button
  struct Fx { ObjRef ChooseBrush::*field; const char* name; int drops; float drop; };
  for (const Fx& f : {Fx{&ChooseBrush::Effect_SmallBrush, "Effect_SmallBrush", 6, 0.045f},
                      Fx{&ChooseBrush::Effect_MidBrush, "Effect_MidBrush", 8, 0.06f},
                      Fx{&ChooseBrush::Effect_BigBrush, "Effect_BigBrush", 10, 0.075f}}) {
    GameObject* g = u.elem(f.name, brushBtn, Vec2(0.5f), Vec2(0), Vec2(240));
    // a picture round the button: the taps beside the button are not the button's
    u.image(g, u.tex(std::string("halo") + f.name, [drops = f.drops, drop = f.drop] { return drawPaintHalo(240, drops, drop); }))
        ->raycastTarget = false;
    g->addComponent<TintFromMaterial>()->material = brush->Effect_Material;
    g->setActive(false);
    brush->*f.field = g;
  }
  {
    GameObject* g = u.elem("Effect_Sponge", spongeBtn, Vec2(0.5f), Vec2(0), Vec2(240));
    u.image(g, u.tex("spongeFoam", [] { return drawFoam(240); }))->raycastTarget = false;
    g->setActive(false);
    brush->Effect_Sponge = g;
  }
  // the burst at a brush change, at the brush button
  {
    ParticleSystem* ps = uiEffect(w, brushBtn, "Effect_BrushPaintExplosion", brush->Effect_Material);
    ps->playOnAwake = false;
    ps->looping = false;
    ps->emissionRate = 0;
    ps->burstCount = 24;
    // a ring of drops round the button (about its own size), gone within half a second
    ps->startSpeed = 2.4f;
    ps->startLifetime = 0.45f;
    ps->startSize = 0.6f;
    ps->coneAngle = 180;
    ps->duration = 0.1f;
    brush->Effect_BrushPaintExplosion = ps;
  }
  // the splash out of an opened pot (put at the pot's mouth by OpenPot), a little fountain
  // that falls back onto the table
  {
    ParticleSystem* ps = uiEffect(w, table, "Effect_PaintExplosion", brush->Effect_Material);
    ps->playOnAwake = false;
    ps->looping = false;
    ps->emissionRate = 0;
    ps->burstCount = 18;
    ps->startSpeed = 3.2f;
    ps->startLifetime = 0.6f;
    ps->coneAngle = 35;
    ps->duration = 0.1f;
    ps->gravity = Vec3(0, -9, 0);
    ps->transform().setLocalRotation(lookRotation(Vec3(0, 1, 0.05f)));
    brush->Effect_PaintExplosion = ps->gameObject();
  }
  // the tools' own animations
  if (brushBtn) {
    auto* a = brushBtn->addComponent<Animator>();
    a->controller = buildToolController("BrushTool", {"SmallBrush", "MiddleBrush", "BigBrush"}, "NoBrush");
    brush->Animator_Brushes = a;
    nav->Animator_Makeup_Brush = a;
  }
  if (spongeBtn) {
    auto* a = spongeBtn->addComponent<Animator>();
    a->controller = buildToolController("SpongeTool", {"Use"}, "Stop");
    brush->Animator_Sponge = a;
    nav->Animator_Makeup_Erase = a;
  }

  // the painting sound follows the strokes
  GameObject* soundObj = w.createObject("PaintingSound");
  soundObj->transform().setParent(&camObj->transform(), false);
  auto* paintingSound = soundObj->addComponent<SoundEmitter>();
  paintingSound->Event = "makeup/paint";
  paintingSound->AllowFadeout = true;
  brush->PaintingSound = paintingSound;
  Ref<ChooseBrush> br = brush;
  Ref<SoundEmitter> ps = paintingSound;
  painter->StartPainting.add([br, ps] { if (br) br->StartPaintingSound(ps.get()); }, "ChooseBrush.StartPaintingSound");
  painter->StopPainting.add([ps] { if (ps) ps->Stop(); }, "PaintingSound.Stop");

  // the pots: open, sound, colour (the operations in table order)
  static void (ChooseBrush::*const kColourOps[kPaintPotCount])() = {
      &ChooseBrush::SetOrangeColor, &ChooseBrush::SetBrownColor, &ChooseBrush::SetPurpleColor,
      &ChooseBrush::SetPinkColor,   &ChooseBrush::SetRedColor,   &ChooseBrush::SetGreenColor,
      &ChooseBrush::SetBlueColor,   &ChooseBrush::SetBlackColor, &ChooseBrush::SetWhiteColor,
      &ChooseBrush::SetYellowColor, &ChooseBrush::SetCyanColor};
  ControllerPtr potCtl = buildPotController();
  for (int i = 0; i < kPaintPotCount; ++i) {
    std::string name = paintPots()[size_t(i)].name;
    GameObject* pot = w.findIncludingInactive("Pot_" + name);
    auto* button = pot ? pot->getComponent<ui::Button>() : nullptr;
    if (!button) continue;
    auto* anim = pot->addComponent<Animator>();
    anim->controller = potCtl;
    auto* sound = pot->addComponent<SoundEmitter>();
    sound->Event = "makeup/pot";
    Ref<Animator> a = anim;
    Ref<SoundEmitter> e = sound;
    button->onClick.add([br, a] { if (br) br->OpenPot(a.get()); }, "ChooseBrush.OpenPot");
    button->onClick.add([br, e] { if (br) br->PlaySoundPot(e.get()); }, "ChooseBrush.PlaySoundPot");
    void (ChooseBrush::*op)() = kColourOps[i];
    button->onClick.add([br, op] { if (br) (br.get()->*op)(); }, "ChooseBrush.Set" + name + "Color");
    if (name == "Red") brush->LastAnimator = anim;  // the scene opens the red pot first
  }

  // the brush button opens the three sizes; a size is taken and they fold away
  Ref<GameObject> sizes = w.findIncludingInactive("BrushSizes");
  bindButton(w, "Makeup_Brush", [sizes] { if (sizes) sizes->setActive(!sizes->activeSelf()); }, "BrushSizes.Toggle");
  for (auto [btn, size] : {std::pair<const char*, const char*>{"BrushSmall", "small"}, {"BrushMid", "mid"}, {"BrushBig", "big"}}) {
    std::string s = size;
    bindButton(w, btn, [br, s] { if (br) br->SetBrush(s); }, "ChooseBrush.SetBrush(" + s + ")");
    bindButton(w, btn, [sizes] { if (sizes) sizes->setActive(false); }, "BrushSizes.SetActive(false)");
  }
  bindButton(w, "Makeup_Erase", [br] { if (br) br->SetEraser(); }, "ChooseBrush.SetEraser");
  Ref<TexturePainter> pr = painter;
  bindButton(w, "Makeup_EraseAll", [pr] { if (pr) pr->CleanPaint(); }, "TexturePainter.CleanPaint");
}

// Can be called repeatedly: the flag lets the step be added only once. Added twice, it would put a
// second brush component on the camera and double the listeners, and the brush button would then
// open and close the sizes in one tap.
void registerMakeupBrushes() {
  static bool done = false;
  if (done) return;
  done = true;
  addCharacterSceneStep(attachMakeupBrushes);
}

}  // namespace mw
