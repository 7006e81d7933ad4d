// The root of an interface tree: how it meets the screen (straight overlay in pixels,
// or a plane in front of its interface camera), its scaling to a reference resolution
// (scale with screen size, matching width or height), and its drawing order.
#pragma once
#include "engine/core/object.h"

namespace mw {
class Camera;
}

namespace mw::ui {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1 };
// Expand: the whole reference rectangle always fits the screen (the smaller of the two
// scales), so nothing laid out for the reference is ever cut on a taller or wider screen.
enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, Expand = 2 };

class Canvas : public Component {
  MW_COMPONENT(Canvas)
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  float planeDistance = 100;  // world units in front of the interface camera
  ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0.5f;  // 0 width, 1 height, between: logarithmic blend
  float constantScaleFactor = 1;

  void setWorldCamera(Camera* cam);
  Camera* worldCamera() const { return worldCamera_.get(); }
  // The camera the canvas is seen through; null for overlay canvases (and for a
  // camera canvas without a live camera, which then behaves as an overlay).
  Camera* camera() const;
  float scaleFactor() const { return scaleFactor_; }

  // Places the canvas for this screen size (overlay) or its camera's pixel size.
  void updateLayout(Vec2 screenSize);
  // The outermost canvas above (or on) the object; null when it is not in a canvas.
  static Canvas* rootOf(GameObject* obj);
  // Scale factor for a screen size under the scaler settings.
  float computeScaleFactor(Vec2 screen) const;

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void describe(Describer& d) override;
  // Registration order, so canvases of equal order keep a stable stacking.
  long registration = 0;

 private:
  Ref<Camera> worldCamera_;
  float scaleFactor_ = 1;
};

}  // namespace mw::ui
