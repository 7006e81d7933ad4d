// The interface of a character scene, laid out for a portrait phone (1080 x 1920
// reference), panel by panel in the order addInterface makes them. Each workshop's tools
// have their own builder; a new tool goes into its workshop's builder, a new panel gets
// a builder here.
#pragma once
#include <string>

#include "content/character/ui/kit.h"
#include "engine/anim/animator_controller.h"

namespace mw {

class Camera;

// navigation.cpp: "MainMenuPanel": change character, the workshop markers, the arrows.
void addNavigationPanel(UiKit& u, GameObject* root);
// makeup_tools.cpp, grimace_tools.cpp, hair_tools.cpp, pose_tools.cpp: "MakeupPanel",
// "GrimacePanel", "HairPanel", "NewPosePanel" with their tools (only the makeup tools
// show at start), and after the pose tools the front camera's feed.
void addMakeupTools(UiKit& u, GameObject* root);
void addGrimaceTools(UiKit& u, GameObject* root);
// grimace_tools.cpp, inside the grimace panel: the matching challenge's button, check
// button, target picture (small and big), score and burst.
void addChallengeTools(UiKit& u, GameObject* grimace);
void addHairTools(UiKit& u, GameObject* root, const CharacterRig& rig);
// undo_button.cpp: a workshop's undo button, at the same place in each of the three
// (on the left, between the sponge's height and the arrow), shown with its workshop.
GameObject* addUndoButton(UiKit& u, GameObject* panel, const std::string& name, const Color& accent);
void addPoseTools(UiKit& u, GameObject* root);
// pose_tools.cpp: the front camera's feed "CamBackground" on its own canvas, drawn by
// "CamFeedCamera" below `mainCamera` while it shows.
void addCameraFeed(UiKit& u, Camera* mainCamera);
// tool_animations.cpp: each sliding tool's "React" animation; the grimace help's close
// button.
void addToolAnimations(UiKit& u, GameObject* root);
// A hanging tool's state machine (the shower, the pull cords): float "Blend" tilts it up
// to `maxTiltDegrees` each way at -1 and 1, trigger "React" gives it a little shake and
// hands it back to the tilt.
ControllerPtr swingController(const char* name, float maxTiltDegrees);
// photo_editor.cpp: "BackgroundPanel", "SavePanel" and the photo editor.
void addPhotoPanels(UiKit& u, GameObject* root, const CharacterRig& rig);
// text_label.cpp: the label over the photo "TextOnScreenshot" (its field "TextField" and
// text "BtnTxt"), under the editor's panel; and its colour panel "TextColorPanel" (a
// swatch "TextColor" + pot name for each paint pot) among the editor's controls.
void addTextLabel(UiKit& u, GameObject* editPanel);
void addTextColours(UiKit& u, GameObject* controls);
// sticker_menu.cpp, inside the photo editor: the delete zone, the sticker menu
// ("StickersMenu": the folder buttons of "FolderSelection", a grid panel a folder) and
// the sticker templates, under the editor's controls (`controls`) and its panel.
void addStickerMenu(UiKit& u, GameObject* editPanel, GameObject* controls);
// prompts.cpp: "AutorizationPanel".
void addPrompts(UiKit& u, GameObject* root);
// loading_overlay.cpp: "LoadingOverlay" with its bar, text and LoadManager; one for the
// whole run, under the persistent object (content/persistent_objects).
class LoadManager;
LoadManager* addLoadingOverlay(UiKit& u, GameObject* root);
// play_layout.cpp: the elements the play options lay out (bigger buttons, left-handed),
// each with its places, listed on the scene's layout.
class PlayLayout;
void listPlayLayout(World& w, PlayLayout& layout);
// debug_panel.cpp: "DebugPanel" with "MemoryText" (the device memory) and "DebugText"
// (the debug lines), shown in debug runs.
void addDebugPanel(UiKit& u, GameObject* root);

}  // namespace mw
