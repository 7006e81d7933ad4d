/*
 * Fades run as linear alpha tweens, with completion callbacks that hide what has faded out. fadeIn
 * and fadeOut share one tween on the tool's CanvasGroup, while veil tweens the alpha of an image's
 * colour. The callbacks hold Refs and test them, since the objects may be gone before a tween
 * ends.
 */
#include "game/core/CalmMotion.h"

#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/core/PlayOptions.h"

namespace mw::calm_motion {

namespace {

ui::CanvasGroup* groupOf(GameObject* g) {
  auto* group = g->getComponent<ui::CanvasGroup>();
  return group ? group : g->addComponent<ui::CanvasGroup>();
}

Tween& fadeGroup(World& w, ui::CanvasGroup* group, float to, const char* tag, Component* owner) {
  Ref<ui::CanvasGroup> gr = group;
  return w.sys<TweenSystem>()
      .alpha(group->gameObject(), [gr] { return gr ? gr->alpha : 1.f; }, [gr](float a) { if (gr) gr->alpha = a; }, to,
             PlayOptions::kFadeSeconds)
      .setEase(Ease::Linear)
      .setTag(tag)
      .setOwner(owner);
}

}  // namespace

void fadeIn(World& w, ui::RectTransform* tool, Vec2 restingPlace, const char* tag, Component* owner) {
  if (!tool) return;
  GameObject* g = tool->gameObject();
  ui::CanvasGroup* group = groupOf(g);
  // A tool that was hidden starts from nothing; one still fading out turns back.
  if (!g->activeSelf()) group->alpha = 0;
  tool->setAnchoredPosition(restingPlace);
  // Activated only once alpha and place are set, so a hidden tool never appears opaque or at its
  // old place.
  g->setActive(true);
  fadeGroup(w, group, 1, tag, owner);
}

void fadeOut(World& w, ui::RectTransform* tool, Vec2 awayPlace, const char* tag, Component* owner) {
  if (!tool) return;
  GameObject* g = tool->gameObject();
  ui::CanvasGroup* group = groupOf(g);
  Ref<ui::RectTransform> r = tool;
  Ref<ui::CanvasGroup> gr = group;
  fadeGroup(w, group, 0, tag, owner).setOnComplete([r, gr, awayPlace] {
    if (!r) return;
    // Hidden before alpha returns to 1, or the tool would be back at full strength where it just
    // faded.
    r->gameObject()->setActive(false);
    // Whole again for whatever shows it next, from where a slide would have left it.
    if (gr) gr->alpha = 1;
    r->setAnchoredPosition(awayPlace);
  });
}

void veil(World& w) {
  // The search must include inactive objects, because each finished veil deactivates its own.
  GameObject* v = w.findIncludingInactive(kVeilName);
  auto* img = v ? v->getComponent<ui::Image>() : nullptr;
  if (!img) return;
  Ref<ui::Image> im = img;
  TweenSystem& tw = w.sys<TweenSystem>();
  // An earlier veil still running would go on lowering the alpha set below and hide the picture
  // too soon.
  tw.killTarget(v);
  v->setActive(true);
  Color c = img->color;
  // Starts at full veil strength with no fade in, so the cut is covered at once; halfway through,
  // at 0.15 s, alpha is 0.35.
  c.a = kVeilAlpha;
  img->color = c;
  tw.alpha(v, [im] { return im ? im->color.a : 0.f; },
           [im](float a) {
             if (!im) return;
             Color k = im->color;
             k.a = a;
             im->color = k;
           },
           0, kVeilSeconds)
      .setEase(Ease::Linear)
      .setOnComplete([im] { if (im) im->gameObject()->setActive(false); });
}

}  // namespace mw::calm_motion
