// The interface system: keeps the canvases, lays them out, turns the frame's touches into
// pointer events for the topmost raycast target (canvas order, then drawing order),
// keeps the selected element and feeds it typed text, and draws every canvas through
// the renderer's overlay hook.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/ui_draw_list.h"
#include "engine/ui/pointer_event_data.h"

namespace mw {
class Camera;
}

namespace mw::ui {

class Canvas;
class Graphic;
class RectTransform;
class PointerHandler;

struct UiHit {
  Graphic* graphic = nullptr;
  GameObject* object = nullptr;
  Canvas* canvas = nullptr;
};

class UiSystem : public System {
 public:
  // Draws the canvases (and the debug interface over them) with the renderer's cameras;
  // done when the first canvas comes, or by the debug interface.
  void hookRenderer();
  explicit UiSystem(World& w);
  ~UiSystem() override;

  // Once per frame after input: layout, then pointer events from the touches. A touch
  // that begins on a raycast target is claimed for that target (Input::claimTouch).
  void processPointer();
  // Once per frame after the pointer: the frame's typing, in order, for the selected
  // input field.
  void processTyping();
  // Whether the touch (by id; -1 = the primary pointer) is over a raycast target.
  bool pointerOverUi(int touchId = -1);
  // A tap through the interface events on that object: down, up, click. False (and a log
  // line) when it is missing, inactive or takes no press.
  bool click(GameObject* obj);
  // Centre of the object's rectangle in screen pixels, through its canvas.
  std::optional<Vec2> screenPointOf(GameObject* obj);
  // The point in the rectangle's local space under a screen point (cam null: overlay).
  static bool screenPointToLocalPointInRectangle(RectTransform* rt, Vec2 screen, Camera* cam, Vec2& local);

  // Raycast targets under the point, topmost first.
  std::vector<UiHit> raycastAll(Vec2 screen);
  GameObject* raycast(Vec2 screen);

  GameObject* selected() const { return selected_.get(); }
  void setSelected(GameObject* obj);
  // Typed text and key names from the platform, for the selected input field.
  void textInput(const std::string& utf8);
  void key(const std::string& name);

  // Screen size for overlay canvases: the platform's, unless set (tests).
  void setScreenSize(Vec2 s) { screenOverride_ = s; }
  Vec2 screenSize() const;
  // Places canvases and runs layout components (fitters, grids) top-down.
  void layout();

  // Canvases, topmost first.
  std::vector<Canvas*> canvasesTopFirst();
  void addCanvas(Canvas* c);
  void removeCanvas(Canvas* c);

  // Drawing: each camera canvas with its camera; overlay canvases after the last
  // screen camera. Called from the renderer's overlay hook.
  void drawForCamera(Camera& cam);
  void drawOverlayCanvases();
  // Graphics of a canvas in drawing order (tests, renderer).
  std::vector<Graphic*> graphicsOf(Canvas* c);

  float dragThreshold = 10;  // pixels before a drag starts

  void onComponentDestroyed(Component* c) override;

 private:
  struct PointerState {
    PointerEventData data;
    Ref<GameObject> enter, press, drag;
    bool eligibleForClick = false;
  };
  void drawCanvas(Canvas* c, Camera* cam, UiDrawList& out);
  void updateEnter(PointerState& st, GameObject* hit);
  void processDrag(PointerState& st);
  void pressAt(PointerState& st, GameObject* hit);
  void releaseAt(PointerState& st, GameObject* hit, bool canceled);

  World& world_;
  std::vector<Ref<Canvas>> canvases_;
  long nextRegistration_ = 1;
  std::map<int, PointerState> pointers_;
  Ref<GameObject> selected_;
  Vec2 screenOverride_{0, 0};
  int overlayId_ = 0;
  bool hooked_ = false;
};

// The nearest object from obj up whose component handles the kind, and that handler.
PointerHandler* findHandler(GameObject* obj, PointerEventKind kind, GameObject** owner);
// Delivers the kind to the handler on exactly that object; false when it has none.
bool sendPointer(GameObject* obj, PointerEventKind kind, PointerEventData& e);

}  // namespace mw::ui
