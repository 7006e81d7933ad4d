#include "content/character/ui/panels.h"

namespace mw {

// Hidden at start: the navigation slides them in when the pose workshop opens.
void addPoseTools(UiKit& u, GameObject* root) {
  GameObject* pose = u.stretch("NewPosePanel", root);
  GameObject* bgCord =
      u.pullCord("Pose_Background", "PullReferenceBackground", pose, Vec2(330, -50), u.accent.blue, "cordBlue");
  GameObject* poseTable = u.table("Pose_Table", pose, Vec2(0, 140), Vec2(1040, 250), rgb(210, 225, 255));
  u.iconButton("PoseBtn", poseTable, Icon::Pose, u.accent.blue, Vec2(0.5f, 0.5f), Vec2(-400, 0), 180);
  u.iconButton("ZoomInBtn", poseTable, Icon::ZoomIn, u.accent.blue, Vec2(0.5f, 0.5f), Vec2(-200, 0), 180);
  u.iconButton("ZoomOutBtn", poseTable, Icon::ZoomOut, u.accent.blue, Vec2(0.5f, 0.5f), Vec2(0, 0), 180);
  u.iconButton("SelfieInBtn", poseTable, Icon::Selfie, u.accent.blue, Vec2(0.5f, 0.5f), Vec2(200, 0), 180);
  u.iconButton("CameraBtn", poseTable, Icon::Camera, u.accent.green, Vec2(0.5f, 0.5f), Vec2(400, 0), 200);
  GameObject* selfieOut = u.iconButton("SelfieOutBtn", pose, Icon::Close, u.accent.blue, Vec2(1, 1), Vec2(-115, -310), 170);
  selfieOut->setActive(false);
  GameObject* camBackground = u.stretch("CamBackground", root);  // the front camera feed
  camBackground->setActive(false);
  u.image(camBackground, nullptr, Color(0, 0, 0, 1));
  for (GameObject* g : {bgCord, poseTable}) g->setActive(false);
}

}  // namespace mw
