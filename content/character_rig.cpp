/*
 * Looks up controllers in the rig's table and reports the rig's state to a Describer. Simple
 * values and references go out as fields, while the controller table, the materials and the mesh
 * sizes are turned into JSON or counts by small read-only functions.
 */
#include "content/character_rig.h"

#include "engine/render/texture.h"

namespace mw {

// The match is exact, including case, and an unknown name gives null. The pointer leads into the
// controllers vector, so do not keep it across a change to that vector.
const ControllerLimits* CharacterRig::find(const std::string& name) const {
  for (auto& c : controllers)
    if (c.name == name) return &c;
  return nullptr;
}

namespace {
Json limitsJson(const AxisLimits& L) {
  return Json{{"minX", L.minX}, {"maxX", L.maxX}, {"minY", L.minY},
              {"maxY", L.maxY}, {"minZ", L.minZ}, {"maxZ", L.maxZ}};
}
// An empty reference becomes JSON null, so the key still appears in the output.
Json path(const Ref<GameObject>& r) {
  return r ? Json(r->transform().path()) : Json();
}
}  // namespace

void CharacterRig::describe(Describer& d) {
  d.field("characterKey", characterKey).field("CharacterID", CharacterID);
  d.readOnly("controllers", [this] {
    Json a = Json::array();
    // Indexed by the numeric value of ControllerKind, so the order must follow the enum:
    // Constraint is 1 and gives "ConstraintController".
    static const char* kinds[] = {"Bone_controller", "ConstraintController", "EyeController"};
    for (auto& c : controllers) {
      Json j{{"name", c.name},
             {"component", kinds[int(c.kind)]},
             {"limits", limitsJson(c.limits)},
             {"controller", path(c.controller)},
             {"bone", path(c.bone)},
             {"offset_obj", path(c.offsetObj)},
             {"rotation", c.rotation},
             {"EyeLid", c.EyeLid},
             {"isNose", c.isNose},
             {"LeftEar", c.LeftEar},
             {"RightEar", c.RightEar},
             {"SoundID", c.SoundID},
             {"ControllerID", c.ControllerID},
             {"MouthMode", c.MouthMode}};
      // Unlike bone and offset_obj, which show null when empty, the two handle keys are left out
      // unless they are set.
      if (c.handle) j["handle"] = path(c.handle);
      if (c.handleParent) j["handleParent"] = path(c.handleParent);
      a.push_back(j);
    }
    return a;
  });
  d.readOnly("eyeTargetLimits", [this] { return limitsJson(eyeTargetLimits); });
  d.field("top_Y", top_Y).field("bot_Y", bot_Y);
  d.field("handlesLayer", handlesLayer).field("hairLayer", hairLayer).field("paintLayer", paintLayer);
  d.field("pupilLayer", pupilLayer).field("eyeLayer", eyeLayer).field("mouthLayer", mouthLayer);
  d.field("character", character).field("headParent", headParent).field("headMesh", headMesh);
  d.field("hair", hair).field("hairZones", hairZones).field("mouthCollider", mouthCollider);
  d.field("eyeTarget", eyeTarget).field("lookTarget", lookTarget).field("leftPupil", leftPupil).field("rightPupil", rightPupil);
  d.field("leftEyeball", leftEyeball).field("rightEyeball", rightEyeball);
  d.field("washSphere", washSphere).field("washSphereTemplate", washSphereTemplate);
  d.field("washSphereSpawn", washSphereSpawn).field("washSphereContainer", washSphereContainer);
  d.field("bubbleTemplate", bubbleTemplate).field("background3D", background3D);
  d.field("storeBg", storeBg).field("backgroundSprite", backgroundSprite).field("lightOverlay", lightOverlay);
  d.field("workshopDestinations", workshopDestinations);
  d.readOnly("hairMaterials", [this] {
    Json a = Json::array();
    // A missing material is written as an empty name and not skipped, so positions still match the
    // bottle order.
    for (auto& m : hairMaterials) a.push_back(m ? m->name : "");
    return a;
  });
  d.field("bottleColours", bottleColours);
  // Reports 0 when there is no mesh.
  d.readOnly("highPolyTriangles", [this] { return highPoly ? highPoly->triangleCount() : 0; });
  d.readOnly("lowPolyTriangles", [this] { return lowPoly ? lowPoly->triangleCount() : 0; });
  d.readOnly("backgrounds", [this] { return int(backgrounds.size()); });
}

}  // namespace mw
