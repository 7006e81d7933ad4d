// The pose workshop's picture reaches below the bottom of the view at every screen size
// a phone or tablet has: the wall behind it, with its floor, never shows as a band under
// the picture, behind the toolbar.
#include <gtest/gtest.h>

#include <memory>

#include "content/scenes.h"
#include "engine/core/mesh.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/navigation/MenusAnimationsManager.h"
#include "tests/support/fake_platform.h"

namespace mw {
namespace {

TEST(PosePicture, ReachesBelowTheViewAtEveryScreenSize) {
  const struct { int w, h; } sizes[] = {{540, 960}, {720, 1280}, {1080, 1920}, {1080, 2400}, {768, 1024}, {1200, 1920}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    FakePlatform plat;
    plat.width = s.w;
    plat.height = s.h;
    auto engine = std::make_unique<Engine>(plat, EngineOptions{true, 1.0f / 60});
    World& w = engine->world();
    World::setCurrent(&w);
    registerAllScenes(w);
    ASSERT_TRUE(w.loadScene("Tobrik"));
    engine->skipRender = true;
    engine->frame({}, {});
    auto* nav = w.findComponent<MenusAnimationsManager>();
    ASSERT_NE(nav, nullptr);
    nav->GoToWorkShop(3);
    for (int i = 0; i < 240; ++i) engine->frame({}, {});  // the glide to the pose view ends
    ASSERT_EQ(nav->ActualWorkshop, 3);

    GameObject* picture = w.findIncludingInactive("BackgroundSprite");
    ASSERT_NE(picture, nullptr);
    auto* mr = picture->getComponent<MeshRenderer>();
    ASSERT_TRUE(mr && mr->mesh);
    Vec3 mn, mx;
    mr->mesh->bounds(mn, mx);
    const Mat4 toWorld = picture->transform().localToWorld();
    const Vec3 low = Vec3(toWorld * Vec4(mn, 1)), high = Vec3(toWorld * Vec4(mx, 1));
    const float bottom = std::min(low.y, high.y), planeZ = low.z;

    Camera* cam = Camera::main(w);
    ASSERT_NE(cam, nullptr);
    for (float x : {0.f, float(s.w) * 0.5f, float(s.w)}) {
      Ray r = cam->screenPointToRay(Vec3(x, 0, 0));  // the screen's bottom edge
      ASSERT_GT(r.direction.z, 0.f);
      Vec3 at = r.at((planeZ - r.origin.z) / r.direction.z);
      EXPECT_LT(bottom, at.y) << "the view's bottom edge at x = " << x << " meets the picture's plane at y = " << at.y
                              << ", under the picture's bottom (" << bottom << ")";
    }
    engine.reset();
    World::setCurrent(nullptr);
  }
}

}  // namespace
}  // namespace mw
