// The builders of a character scene, in the order buildCharacterScene calls them (the
// order objects are made in is their order in the hierarchy and in the state dump, so a
// builder is called where its objects belong). Each lives in its own file beside this one
// and adds its objects to the scene being built; a new piece of the scene gets its own
// builder here, or a few lines in the builder of its piece. add… puts objects into the
// scene; build… makes a thing (a mesh, a picture, a state machine) and returns it.
#pragma once

#include "content/character/build_kit.h"
#include "engine/anim/animator.h"

namespace mw {

class ParticleSystem;

// camera.cpp: the main camera at its end point and the view points it moves between.
void addCamera(CharacterBuild& b);
// rig.cpp: "Character" with the head's animation state machine; then, after the body,
// "HeadParent" and "Head" with the CharacterRig filled from the character file.
void addCharacterRoot(CharacterBuild& b);
void addHeadRig(CharacterBuild& b);
// animation.cpp: the head's state machine (body poses, reactions, the ten face
// parameters).
ControllerPtr buildCharacterController(const CharacterDef& d);
// body.cpp: torso and the two arms with their shoulder and elbow joints.
void addBody(CharacterBuild& b);
// skull.cpp: the paintable head surface (high and low polygon) with its skin.
void addSkull(CharacterBuild& b);
// hair.cpp: the eleven hair materials and bottle colours, the hair and its wash zones;
// the hair workshop's effects (cleaning stars, bottle spray) and the bubble template.
void addHair(CharacterBuild& b);
void addHairEffects(CharacterBuild& b);
void addBubbleTemplate(CharacterBuild& b);
// face.cpp: mouth and eyebrow surfaces with their blend shapes, the mouth collider; the
// face rig (controllers at their rest points) with the eyebrow and mouth controllers,
// then the nose, eyes and ears, and the table put in face-snapshot order.
void addFaceSurfaces(CharacterBuild& b);
void addFaceRig(CharacterBuild& b);
// mouth.cpp, nose.cpp, eyes.cpp, ears.cpp: each part with its bones and controllers
// (called by addFaceRig, in this order).
void addMouthControllers(CharacterBuild& b);
void addNose(CharacterBuild& b);
void addEyes(CharacterBuild& b);
void addEars(CharacterBuild& b);
// mouth_masks.cpp: the four glows over the mouth that show which shape is pulled, each
// with its state machine opened and closed by trigger.
void addMouthMasks(CharacterBuild& b);
// backdrop.cpp: the four workshop areas side by side, the pose workshop's pictures and
// the roller blind.
void addBackdrop(CharacterBuild& b);
// lamp.cpp: the lamp's light overlay.
void addLamp(CharacterBuild& b);
// shower.cpp: the shower with its water; the wash sphere that follows a rubbing finger,
// where wash spheres are kept and spawned, and the wash sphere template.
void addShower(CharacterBuild& b);
void addWashSpheres(CharacterBuild& b);
void addWashSphereTemplate(CharacterBuild& b);
// props.cpp: "Templates", the inactive parent of the objects cloned at run time; and a
// particle effect of the scene (sparkle texture, tinted), stopped until played, at the
// root when `parent` is null.
void addTemplates(CharacterBuild& b);
ParticleSystem* addEffect(CharacterBuild& b, const std::string& name, GameObject* parent, const Vec3& pos,
                          const Color& c);
// ui/interface.cpp: the interface camera and canvas with its panels (ui/panels.h).
void addInterface(CharacterBuild& b);

}  // namespace mw
