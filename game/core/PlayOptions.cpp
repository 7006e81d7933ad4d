/*
 * Reads options straight from the key-value store on each call and keeps no copy, so a changed
 * value counts at the next read. Only reduced motion is pushed onward, into the tween system: on
 * awake, after a write, and in update when the two differ.
 */
#include "game/core/PlayOptions.h"

#include "engine/core/prefs.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"

namespace mw {

// Renaming a string here makes an already stored choice read as off.
const char* PlayOptions::key(PlayOption o) {
  switch (o) {
    case PlayOption::BiggerButtons: return "PlayBiggerButtons";
    case PlayOption::ReducedMotion: return "PlayReducedMotion";
    case PlayOption::LeftHanded: return "PlayLeftHanded";
    case PlayOption::OneFingerMouth: return "PlayOneFingerMouth";
  }
  return "";
}

const char* PlayOptions::labelKey(PlayOption o) {
  switch (o) {
    case PlayOption::BiggerButtons: return "PO002";
    case PlayOption::ReducedMotion: return "PO003";
    case PlayOption::LeftHanded: return "PO004";
    case PlayOption::OneFingerMouth: return "PO005";
  }
  return "";
}

bool PlayOptions::on(PlayOption o) { return Prefs::instance().getInt(key(o), 0) != 0; }

void PlayOptions::set(World& w, PlayOption o, bool value) {
  Prefs& store = Prefs::instance();
  // A missing key reads as off, so a first explicit off is still written; only repeating a stored
  // choice returns early.
  if (on(o) == value && store.hasKey(key(o))) return;
  store.setInt(key(o), value ? 1 : 0);
  if (!store.path().empty()) store.save();
  applyCalm(w);
}

void PlayOptions::applyCalm(World& w) { w.sys<TweenSystem>().setCalm(reducedMotion()); }

void PlayOptions::awake() { applyCalm(world()); }

// The store may change under the game (a script, another screen): the calm follows it.
void PlayOptions::update() {
  TweenSystem& tw = world().sys<TweenSystem>();
  if (tw.calm() != reducedMotion()) tw.setCalm(reducedMotion());
}

void PlayOptions::describe(Describer& d) {
  // The getter copies o, since it may run after the loop has ended.
  for (PlayOption o : kPlayOptions) d.readOnly(key(o), [o] { return Json(on(o)); });
  d.op("Set", 2, [this](const Json& a) {
    if (a.size() < 2 || !a[0].is_string() || !a[1].is_boolean()) return;
    // A name that matches no key changes nothing.
    for (PlayOption o : kPlayOptions)
      if (a[0].get<std::string>() == key(o)) set(world(), o, a[1].get<bool>());
  });
}

}  // namespace mw
