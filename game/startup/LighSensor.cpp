/*
 * Copies the platform's light reading into a text on every update, through a sensor pointer
 * fetched once in start().
 */
#include "game/startup/LighSensor.h"

#include "engine/core/number_text.h"
#include "engine/core/world.h"
#include "engine/ui/text_mesh.h"
#include "platform/platform.h"

namespace mw {

void LighSensor::start() {
  tm = getComponent<TextMesh>();
  Platform* p = world().platform();
  // Stays null without a platform; update() then writes 0.
  test = p ? &p->lightSensor() : nullptr;
}

void LighSensor::update() {
  TextMesh* t = tm.get();
  if (!t) return;
  t->text = decimalText(test ? test->lux() : 0.f);
}

void LighSensor::describe(Describer& d) {
  d.field("tm", tm);
  d.readOnly("present", [this] { return Json(test && test->present()); });
}

}  // namespace mw
