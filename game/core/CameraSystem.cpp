#include "game/core/CameraSystem.h"

#include <glm/geometric.hpp>

#include "engine/core/world.h"
#include "game/core/CalmMotion.h"
#include "game/core/GameManagerScript.h"
#include "game/core/PlayOptions.h"
#include "game/makeup_hair/HairSystemScript.h"

namespace mw {

GameObject* CameraSystem::headParent() const {
  GameManagerScript* hub = Sc_GameManager.get();
  HairSystemScript* hair = hub ? hub->Sc_HairSystem.get() : nullptr;
  return hair ? hair->HeadParent.get() : nullptr;
}

// Without a hub, hair system or head object the origin keeps its old value. "go end" replaces a
// command written before this call.
void CameraSystem::start() {
  if (GameObject* h = headParent()) V3_HeadOrigin = h->transform().position();
  way = "go end";
}

void CameraSystem::smoothTo(GameObject* point) {
  GameObject* cam = MainCamera.get();
  if (!cam || !point) return;
  lastWay_ = way;
  const Vec3 here = cam->transform().position();
  // The glide ends on its own target, the view point moved with the head: measured
  // against the bare view point, a glide with the head moved would never end.
  const Vec3 target = point->transform().position() + HeadDifference;
  if (glm::length(here - target) > kArrived && PlayOptions::reducedMotion()) {
    cam->transform().setPosition(target);  // a cut behind a soft fade, not a glide
    calm_motion::veil(world());
  } else if (glm::length(here - target) > kArrived) {
    cam->transform().setPosition(smoothDamp(here, target, velocity, time, world().time().deltaTime));
  } else {
    way = "none";
  }
}

void CameraSystem::update() {
  // In the order end, start, close, mid, selfie; any other text moves nothing.
  if (way == "go end") {
    smoothTo(end_point.get());
  } else if (way == "go start") {
    smoothTo(start_point.get());
  } else if (way == "go close") {
    smoothTo(Close_View.get());
  } else if (way == "go mid") {
    smoothTo(Mid_View.get());
  } else if (way == "go selfie") {
    GameObject* cam = MainCamera.get();
    GameObject* point = Selfie_View.get();
    if (!cam || !point) return;
    const Vec3 there = point->transform().position();
    lastWay_ = way;
    if (glm::length(cam->transform().position() - there) > kArrived) cam->transform().setPosition(there);
    else way = "none";
  }
}

void CameraSystem::SetHeadPosition() { startRoutine(this, WaitAndSetHeadPosition()); }

Routine CameraSystem::WaitAndSetHeadPosition() {
  co_await WaitSeconds{0.1f};
  GameObject* h = headParent();
  if (!h) co_return;
  const Vec3 moved = h->transform().position() - V3_HeadOrigin;
  if (moved == HeadDifference) co_return;
  HeadDifference = moved;
  // The view the camera has settled on is asked for again, so a smooth view follows the
  // head and keeps it framed (the selfie view is not shifted and stays).
  if (way == "none" && !lastWay_.empty()) way = lastWay_;
}

void CameraSystem::describe(Describer& d) {
  d.field("Sc_GameManager", Sc_GameManager).field("rotSpeed", rotSpeed).field("MainCamera", MainCamera);
  d.field("start_point", start_point).field("end_point", end_point).field("Close_View", Close_View);
  d.field("Mid_View", Mid_View).field("Selfie_View", Selfie_View).field("time", time).field("way", way);
  d.field("velocity", velocity).field("HeadDifference", HeadDifference).field("V3_HeadOrigin", V3_HeadOrigin);
  d.op("go", this, &CameraSystem::go);
  d.op("SetHeadPosition", this, &CameraSystem::SetHeadPosition);
}

}  // namespace mw
