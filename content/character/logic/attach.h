// The pieces of attachCharacterLogic, one per subsystem, in the order it calls them:
// each puts its game components on the built content and wires their references.
#pragma once
#include <string>

#include "content/character_rig.h"
#include "engine/core/world.h"

namespace mw {

class Animator;
class DragSystem;
class GameManagerScript;
class MenusAnimationsManager;

template <class T>
T* componentOn(World& w, const std::string& name) {
  GameObject* g = w.findIncludingInactive(name);
  return g ? g->getComponent<T>() : nullptr;
}

// hub.cpp: what the scene sets on the hub (its animator, cameras, panels and buttons);
// then the rate-us panel, the loader and the change-character button.
void attachHub(World& w, CharacterRig& rig, GameManagerScript& hub, Animator* headAnim);
void attachHubPanels(World& w, GameManagerScript& hub);
// face.cpp: the mouth system on the mouth collider with its masks' selector (whose
// buttons are the grimace panel's mask buttons); the eyes on "EyeTarget"; a controller
// component on every controller of the rig table.
void attachMouth(World& w, CharacterRig& rig, GameManagerScript& hub, DragSystem& drag);
void attachEyes(World& w, CharacterRig& rig, GameManagerScript& hub, GameObject& eye);
void attachFaceRig(World& w, CharacterRig& rig, Animator* headAnim);
// navigation.cpp: the workshop carousel, its markers and arrows, and the scene's
// listeners of the workshops opening and closing.
void attachCarousel(World& w, CharacterRig& rig, MenusAnimationsManager& nav, GameManagerScript& hub);
// lamp_shower.cpp: the lamp's on and off controls and light overlay; the shower handle
// with its grab point and state machine, its water, the wash sphere template, spawn
// point and container, the nozzle that keeps the water under the handle.
void attachLampAndShower(World& w, CharacterRig& rig, MenusAnimationsManager& nav, GameManagerScript& hub);
// undo.cpp: the undo of the makeup, grimace and hair workshops beside the hub, its three
// buttons shown each with its workshop, and the face reset kept as a step (before the
// choreography's own listeners of the reset button).
void attachUndo(World& w, MenusAnimationsManager& nav, GameManagerScript& hub);
// choreography.cpp: the sliding tools, their animations and buttons, and the pieces of
// the brushes, the background and the photo editor the workshops' choreography reaches.
void attachChoreography(World& w, MenusAnimationsManager& nav, GameManagerScript& hub);
// challenge.cpp: the matching challenge's panel on the grimace panel, its buttons, and
// the hub's target picture and score texts; the challenge button shows with the grimace
// workshop and the challenge ends when it closes.
void attachChallenge(World& w, MenusAnimationsManager& nav, GameManagerScript& hub);
// pose.cpp: the pose workshop's buttons, permissions and selfie mode, the background
// pictures and the front camera's feed.
void attachPoseWorkshop(World& w, CharacterRig& rig, MenusAnimationsManager& nav, GameManagerScript& hub);
// play_options.cpp: the interface's layout for the play options (PlayLayout on "UI"),
// and the grimace workshop's one-finger switch, shown with the workshop.
void attachPlayOptions(World& w, MenusAnimationsManager& nav, GameManagerScript& hub);
// text_label.cpp: the label over the photo (TextOnScreenshot on the hub's
// "TextOnScreenshot"), its pointer events, the edit button and the colour swatches.
void attachTextLabel(World& w, GameManagerScript& hub);
// stickers.cpp: the sticker editor on the photo editor's panel: its menu, folder
// buttons and grids, templates, delete zone, and the pointer events of the stickers and
// of the editor's controls.
void attachStickerEditor(World& w, GameManagerScript& hub);
// device_check.cpp: "DeviceCheck" with the frame-rate meter and the device check (the
// head's two meshes), and the debug text's DebugScript, shown in debug runs.
void attachDeviceCheck(World& w, CharacterRig& rig, GameManagerScript& hub);

}  // namespace mw
