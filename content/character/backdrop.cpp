#include "content/art_cache.h"
#include "content/character/builders.h"
#include "content/mesh_builder.h"
#include "content/ui_art.h"

namespace mw {

namespace {

// The roller blind: rolled up at rest; "use" drops it and rolls it up again.
ControllerPtr buildBlindController() {
  auto ctl = std::make_shared<AnimatorController>();
  ctl->name = "storeBg";
  ctl->addTrigger("use");
  AnimatorLayer& l = ctl->addLayer("Base");
  auto up = std::make_shared<AnimationClip>("Up", true);
  up->scale("", 1, AnimationCurve::linear(0, 0.04f, 1, 0.04f));
  auto drop = std::make_shared<AnimationClip>("Drop", false);
  // Opens fully by 0.45 s, stays down until 0.75 s and is rolled up again at 1.2 s. It starts and
  // ends at the 0.04 held by Up, so changing state causes no jump.
  drop->scale("", 1, AnimationCurve({{0, 0.04f}, {0.45f, 1.f}, {0.75f, 1.f}, {1.2f, 0.04f}}));
  l.addState("Up", Motion(up));
  AnimatorState& d = l.addState("Drop", Motion(drop));
  AnimatorTransition& back = d.addTransition("Up");
  back.hasExitTime = true;
  l.addAnyStateTransition("Drop").when("use");
  return ctl;
}

}  // namespace

// Four areas side by side, moved along x.
void addBackdrop(CharacterBuild& b) {
  World& w = b.w;
  CharacterRig& rig = *b.rig;
  // big enough to fill the view from the farthest view point (the pose workshop)
  const float areaW = 9.5f, areaH = 16.5f, backZ = 4.5f;
  GameObject* back = w.createObject("Background3D");
  back->transform().setLocalPosition(Vec3(0, -0.4f, backZ));
  rig.background3D = back;
  MeshPtr areaQuad = share(buildQuad(areaW, areaH, "BackdropArea"));
  static const char* areaNames[] = {"Area_Makeup", "Area_Grimace", "Area_Hair", "Area_Pose"};
  // The biggest pictures of the scene. The start shows the makeup workshop's wall only;
  // the other walls, the pose pictures and the blind are made when first shown, so a
  // start neither draws nor holds them.
  std::vector<std::shared_ptr<Texture>> art;
  art.push_back(artTexture(std::string("backdrop/") + areaNames[0], [] { return drawBackdrop(0, 360, 626); }, true));
  for (int i = 1; i < 4; ++i)
    art.push_back(artTextureWhenShown(std::string("backdrop/") + areaNames[i], 360, 626, [i] { return drawBackdrop(i, 360, 626); }));
  // The pose pictures stand a little above the middle of the wall; their ground goes on
  // below them (`below` rows more) down past the bottom of the pose view, so neither the
  // wall nor its floor shows as a band under the picture, behind the toolbar.
  const int picW = 432, picH = 768, below = 131;
  for (int i = 0; i < kBackgroundCount; ++i)
    art.push_back(artTextureWhenShown("background/" + std::to_string(i), picW, picH + below,
                                      [i] { return drawBackground(i, picW, picH, below); }));
  art.push_back(artTextureWhenShown("blind", 256, 460, [] { return drawBlind(256, 460); }));
  for (int i = 0; i < 4; ++i) {
    GameObject* a = child(w, back, areaNames[i], Vec3(float(i) * areaW, 0, 0));
    auto m = mat(ShaderKind::Unlit, Color(1), areaNames[i]);
    m->setRenderQueue(Material::kQueueBackground);
    m->setMainTexture(art[size_t(i)]);
    meshOn(a, areaQuad, m);
    rig.workshopDestinations.push_back(-float(i) * areaW);
  }
  GameObject* poseArea = back->transform().child(3)->gameObject();
  for (int i = 0; i < kBackgroundCount; ++i) rig.backgrounds.push_back(art[size_t(4 + i)]);
  const float picQuadH = areaH * 0.8f, groundH = picQuadH * float(below) / float(picH);
  GameObject* sprite = child(w, poseArea, "BackgroundSprite", Vec3(0, 0.4f - groundH * 0.5f, -0.05f));
  rig.backdropPictureMaterial = mat(ShaderKind::Unlit, Color(1), "M_3dSprite");
  rig.backdropPictureMaterial->setRenderQueue(Material::kQueueBackground);
  rig.backdropPictureMaterial->setMainTexture(rig.backgrounds[0]);
  meshOn(sprite, share(buildQuad(areaW * 0.92f, picQuadH + groundH, "BackgroundPicture")), rig.backdropPictureMaterial);
  rig.backgroundSprite = sprite;
  GameObject* store = child(w, poseArea, "storeBg", Vec3(0, areaH * 0.5f, -0.1f));
  auto blindTex = art.back();
  auto blindMat = mat(ShaderKind::Unlit, Color(1), "Blind");
  blindMat->setRenderQueue(Material::kQueueBackground);
  blindMat->setMainTexture(blindTex);
  meshOn(child(w, store, "storeBgQuad", Vec3(0, -areaH * 0.5f, 0)), share(buildQuad(areaW, areaH, "Blind")), blindMat);
  store->transform().setLocalScale(Vec3(1, 0.04f, 1));
  store->addComponent<Animator>()->controller = buildBlindController();
  rig.storeBg = store;
}

}  // namespace mw
