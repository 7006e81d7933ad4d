/*
 * Drives the camera from the text in `way`: update() reads it each frame and moves the camera
 * towards the matching view point. The smooth moves add HeadDifference, the head's offset from the
 * position start() recorded, so start() must run before SetHeadPosition() gives a useful offset.
 */
#include "game/core/CameraSystem.h"

#include <glm/geometric.hpp>

#include "engine/core/world.h"
#include "game/core/GameManagerScript.h"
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
  const Vec3 here = cam->transform().position();
  const Vec3 there = point->transform().position();
  if (glm::length(here - there) > kArrived) {
    // The velocity member outlives the frame and is shared by the four smooth views.
    cam->transform().setPosition(smoothDamp(here, there + HeadDifference, velocity, time, world().time().deltaTime));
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
    // The selfie view jumps without smoothing or head offset; "none" follows on a later update,
    // once the distance is within kArrived.
    if (glm::length(cam->transform().position() - there) > kArrived) cam->transform().setPosition(there);
    else way = "none";
  }
}

void CameraSystem::SetHeadPosition() { startRoutine(this, WaitAndSetHeadPosition()); }

Routine CameraSystem::WaitAndSetHeadPosition() {
  // The head is read only after the wait. The offset is measured from the start() origin, so
  // repeated calls replace it and don't add up: a head gone from y 1.0 to 1.2 gives 0.2.
  co_await WaitSeconds{0.1f};
  if (GameObject* h = headParent()) HeadDifference = h->transform().position() - V3_HeadOrigin;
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
