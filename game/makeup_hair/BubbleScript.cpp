#include "game/makeup_hair/BubbleScript.h"

#include "engine/audio/sound_emitter.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/drawable.h"
#include "game/core/GameManagerScript.h"
#include "game/face/EyeControllerScript.h"
#include "game/makeup_hair/HairSystemScript.h"
#include "game/navigation/MenusAnimationsManager.h"
#include "game/sound/SoundManager.h"

namespace mw {

void BubbleScript::takeParts() {
  ThisRenderer = getComponent<Drawable>();
  ThisEmitter = getComponent<SoundEmitter>();
}

// Taken on waking as well: the hair system colours a bubble in the frame it hands it
// out, before the bubble's first start.
void BubbleScript::awake() { takeParts(); }
void BubbleScript::start() { takeParts(); }

void BubbleScript::onEnable() { ResetMotion(); }
void BubbleScript::onDisable() { ResetMotion(); }

void BubbleScript::ResetMotion() {
  if (auto* tw = world().sysIfAny<TweenSystem>()) tw->killTarget(gameObject());
  myAlpha = 1;
  if (Drawable* r = ThisRenderer.get()) {
    MaterialPtr m = r->material();
    // The colour is read back and only its alpha replaced, so a tint set earlier by the hair
    // system survives.
    Color c = m->getColor("_TintColor");
    c.a = 1;
    m->setColor("_TintColor", c);
  }
}

void BubbleScript::onTriggerEnter(Collider* col) {
  if (!col) return;
  LauchDestruction(col->transform().position());
  GameManagerScript* hub = Sc_GameManager.get();
  if (hub && hub->Sc_AnimationManager) hub->Sc_AnimationManager->B_StopSwipe = true;
  SoundManager* s = SoundManager::instance.get();
  if (s && s->FXOn && ThisEmitter) ThisEmitter->Play();
}

void BubbleScript::LauchDestruction(const Vec3& D) {
  const Vec3 B = transform().position();
  // no longer touchable, fully visible
  if (ThisCollider) ThisCollider->setEnabled(false);
  // The fade tween reads its start from this field, so it must be full before the tween is
  // created.
  myAlpha = 1;
  TweenSystem& tw = world().sys<TweenSystem>();
  // drifts towards the point it was washed to, then goes back to the pool
  tw.moveLocal(gameObject(), Vec3(D.x - B.x, B.y - D.y, D.z - B.z), kDriftTime).setOnComplete([this] { Delete(); });
  // on the bubble's object, so that going back to the pool stops it with the drift
  tw.property(
        gameObject(), [this] { return myAlpha; }, [this](float a) { myAlpha = a; }, 0.f, kDriftTime)
      .setOnUpdate([this] { AlphaUpdate(); });
}

void BubbleScript::AlphaUpdate() {
  Drawable* r = ThisRenderer.get();
  HairSystemScript* hair = HairManager.get();
  if (!r || !hair) return;
  // Red, green and blue come from the hair system at each step, so a colour changed in mid-fade
  // shows on this bubble too.
  const Color& c = hair->BubbleColor;
  r->material()->setColor("_TintColor", Color(c.r, c.g, c.b, myAlpha));
}

void BubbleScript::Delete() {
  HairSystemScript* hair = HairManager.get();
  // Without a hair system there is no pool to return to, so the bubble is just switched off.
  if (hair) hair->objectPool.despawn(gameObject());
  else gameObject()->setActive(false);
  GameManagerScript* hub = Sc_GameManager.get();
  if (!hub) return;
  // While the eyes are closed (the shower, a blink) the check waits for them to open.
  if (hub->Sc_EyeController && hub->Sc_EyeController->EyesClosed) {
    if (hair) hair->DeferCleaningCheck();
    return;
  }
  if (hub->Sc_AnimationManager) hub->Sc_AnimationManager->CheckCleaningReaction();
}

void BubbleScript::describe(Describer& d) {
  d.field("myAlpha", myAlpha).field("HairManager", HairManager).field("ThisRenderer", ThisRenderer);
  d.field("ThisCollider", ThisCollider).field("Sc_GameManager", Sc_GameManager).field("ThisEmitter", ThisEmitter);
  d.op("LauchDestruction", 3, [this](const Json& a) {
    // With fewer than three numbers the operation does nothing.
    if (a.size() >= 3) LauchDestruction(Vec3(a[0].get<float>(), a[1].get<float>(), a[2].get<float>()));
  });
}

}  // namespace mw
