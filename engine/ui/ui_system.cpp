/*
 * Turns the frame's touches into pointer events on scene objects, keeps the selected object and
 * draws the canvases from the renderer's overlay callback. For each touch processPointer casts
 * into the canvases and drives that finger's PointerState through updateEnter, pressAt,
 * processDrag and releaseAt, which pick their targets with findHandler and deliver with
 * sendPointer. Hit tests read the order of canvasesTopFirst forwards, drawing reads it backwards.
 * Handlers may destroy or reselect objects at any point, so the state between events is held in
 * Refs and asked again after an event has been sent. layout() has to run before hit tests and
 * drawing, so both frame entry points begin with it.
 */
#include "engine/ui/ui_system.h"

#include "engine/ui/debug_gui.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_camera.h"

namespace mw::ui {

// ------------------------------------------------------------------ handlers

PointerHandler* findHandler(GameObject* obj, PointerEventKind kind, GameObject** owner) {
  // Climbs from obj through its parents, so a press on a label inside a button reaches the button
  // when the label has no handler for the kind. On one object the first enabled component that
  // takes the kind wins. A null obj, or no handler up to the root, gives null and sets owner to
  // null.
  for (Transform* t = obj ? &obj->transform() : nullptr; t; t = t->parent()) {
    GameObject* g = t->gameObject();
    for (auto& c : g->components()) {
      if (!c->alive() || !c->isActiveAndEnabled()) continue;
      if (auto* h = dynamic_cast<PointerHandler*>(c.get()))
        if (h->handlesPointer(kind)) {
          if (owner) *owner = g;
          return h;
        }
    }
  }
  if (owner) *owner = nullptr;
  return nullptr;
}

namespace {
// onInitializePotentialDrag has no kind of its own here; pressAt calls it directly.
void deliver(PointerHandler* h, PointerEventKind kind, PointerEventData& e) {
  switch (kind) {
    case PointerEventKind::Enter: h->onPointerEnter(e); break;
    case PointerEventKind::Exit: h->onPointerExit(e); break;
    case PointerEventKind::Down: h->onPointerDown(e); break;
    case PointerEventKind::Up: h->onPointerUp(e); break;
    case PointerEventKind::Click: h->onPointerClick(e); break;
    case PointerEventKind::BeginDrag: h->onBeginDrag(e); break;
    case PointerEventKind::Drag: h->onDrag(e); break;
    case PointerEventKind::EndDrag: h->onEndDrag(e); break;
    case PointerEventKind::Select: h->onSelect(e); break;
    case PointerEventKind::Deselect: h->onDeselect(e); break;
  }
}
}  // namespace

// Unlike findHandler this does not climb, and it reaches every enabled handler of the kind on the
// object, not just the first.
bool sendPointer(GameObject* obj, PointerEventKind kind, PointerEventData& e) {
  if (!obj) return false;
  // Copy of the component list: a handler may add components or destroy others.
  std::vector<std::pair<Component*, std::weak_ptr<bool>>> cs;
  // The weak token is kept beside the raw pointer so that a component destroyed by an earlier
  // handler in the loop is noticed before the pointer is used. Components added meanwhile do not
  // get this event.
  for (auto& c : obj->components()) cs.emplace_back(c.get(), c->token());
  bool any = false;
  for (auto& [c, tok] : cs) {
    auto alive = tok.lock();
    if (!alive || !*alive || !c->isActiveAndEnabled()) continue;
    if (auto* h = dynamic_cast<PointerHandler*>(c))
      if (h->handlesPointer(kind)) {
        deliver(h, kind, e);
        any = true;
      }
  }
  return any;
}

// ------------------------------------------------------------------ system

UiSystem::UiSystem(World& w) : world_(w) {}

// The overlay callback captures this, so it must be gone before the system is. An id of 0 means
// none was registered.
UiSystem::~UiSystem() {
  if (overlayId_)
    if (Renderer* r = world_.sysIfAny<Renderer>()) r->removeOverlay(overlayId_);
}

// Does nothing once hooked. Without a renderer hooked_ stays false, so the call in processPointer
// tries again each frame.
void UiSystem::hookRenderer() {
  if (hooked_) return;
  Renderer* r = world_.sysIfAny<Renderer>();
  if (!r) return;
  hooked_ = true;
  overlayId_ = r->addOverlay([this](Camera& cam) { drawForCamera(cam); });
}

Vec2 UiSystem::screenSize() const {
  if (screenOverride_.x > 0 && screenOverride_.y > 0) return screenOverride_;
  return Vec2(float(world_.screenWidth()), float(world_.screenHeight()));
}

// Adding a canvas twice keeps its first number. One that was removed and comes back gets a new,
// higher number and so lies over its equals in canvasesTopFirst.
void UiSystem::addCanvas(Canvas* c) {
  for (auto& r : canvases_)
    if (r.get() == c) return;
  c->registration = nextRegistration_++;
  canvases_.emplace_back(c);
  hookRenderer();
}

void UiSystem::removeCanvas(Canvas* c) {
  canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                 [c](const Ref<Canvas>& r) { return !r || r.get() == c; }),
                  canvases_.end());
}

// c may be any component, so only addresses are compared and nothing is read from it. Empty Refs
// are swept out in the same pass.
void UiSystem::onComponentDestroyed(Component* c) {
  canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                 [c](const Ref<Canvas>& r) { return !r || r.raw() == c; }),
                  canvases_.end());
}

std::vector<Canvas*> UiSystem::canvasesTopFirst() {
  std::vector<Canvas*> out;
  for (auto& r : canvases_) {
    Canvas* c = r.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    if (Canvas::rootOf(c->gameObject()) != c) continue;  // nested canvases draw with their root
    out.push_back(c);
  }
  // Higher sorting order on top; at equal order overlays cover camera canvases, nearer
  // camera planes cover farther ones, and later canvases cover earlier ones.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
    // For example, a camera canvas of order 5 comes before an overlay of order 0. With both at 0
    // the overlay comes first, then a plane at distance 10 before one at 100, then registration 7
    // before 3.
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder > b->sortingOrder;
    bool ao = a->camera() == nullptr, bo = b->camera() == nullptr;
    if (ao != bo) return ao;
    if (!ao && a->planeDistance != b->planeDistance) return a->planeDistance < b->planeDistance;
    return a->registration > b->registration;
  });
  return out;
}

namespace {
// Works from the parent down: what a fitter or grid sets at this level is in place before the
// children refresh their own rectangles.
void layoutNode(GameObject* g) {
  if (!g->activeInHierarchy()) return;
  if (auto* rt = g->getComponent<RectTransform>()) rt->refresh();
  if (auto* f = g->getComponent<AspectRatioFitter>()) f->apply();
  if (auto* grid = g->getComponent<GridLayoutGroup>())
    if (grid->isActiveAndEnabled()) grid->apply();
  // Walks a copy of the child list, so the loop stays valid if layout code changes the children.
  for (Transform* c : std::vector<Transform*>(g->transform().children())) layoutNode(c->gameObject());
}

// Lists a parent's graphics before those of its children, which therefore draw over it. An
// inactive object drops its whole subtree, a disabled graphic only itself.
void collectGraphics(GameObject* g, std::vector<Graphic*>& out) {
  if (!g->activeInHierarchy()) return;
  for (Graphic* gr : g->getComponents<Graphic>())
    if (gr->enabled()) out.push_back(gr);
  for (Transform* c : g->transform().children()) collectGraphics(c->gameObject(), out);
}
}  // namespace

void UiSystem::layout() {
  Vec2 screen = screenSize();
  for (Canvas* c : canvasesTopFirst()) {
    c->updateLayout(screen);
    layoutNode(c->gameObject());
  }
}

std::vector<Graphic*> UiSystem::graphicsOf(Canvas* c) {
  std::vector<Graphic*> out;
  if (c) collectGraphics(c->gameObject(), out);
  return out;
}

// Cuts the screen ray with the plane the rectangle lies in, so turned and tilted rectangles work
// too. The hit has a local z of about 0, which is dropped. On false, local is left as it was.
bool UiSystem::screenPointToLocalPointInRectangle(RectTransform* rt, Vec2 screen, Camera* cam, Vec2& local) {
  if (!rt) return false;
  rt->refresh();
  Transform& t = rt->transform();
  Ray ray = screenRay(cam, screen);
  Vec3 hit;
  if (!rayPlane(ray, t.position(), t.forward(), hit)) return false;
  Vec3 l = t.inverseTransformPoint(hit);
  local = Vec2(l.x, l.y);
  return true;
}

std::vector<UiHit> UiSystem::raycastAll(Vec2 screen) {
  std::vector<UiHit> hits;
  Vec2 size = screenSize();
  for (Canvas* c : canvasesTopFirst()) {
    // layoutNode is not run here, so callers that need fitters and grids up to date call layout()
    // first, as processPointer does.
    c->updateLayout(size);
    Camera* cam = c->camera();
    std::vector<Graphic*> gs = graphicsOf(c);
    // graphicsOf gives drawing order, so the list is read from its end: the graphic drawn last is
    // hit first.
    for (auto it = gs.rbegin(); it != gs.rend(); ++it) {
      Graphic* g = *it;
      if (!g->raycastTarget) continue;
      if (!CanvasGroup::raycastsAllowed(g->gameObject())) continue;
      Vec2 local;
      if (!screenPointToLocalPointInRectangle(g->rectTransform(), screen, cam, local)) continue;
      if (g->hitLocal(local)) hits.push_back({g, g->gameObject(), c});
    }
  }
  return hits;
}

GameObject* UiSystem::raycast(Vec2 screen) {
  auto hits = raycastAll(screen);
  return hits.empty() ? nullptr : hits.front().object;
}

bool UiSystem::pointerOverUi(int touchId) {
  Input& in = world_.input();
  Vec2 pos;
  if (touchId < 0) {
    // With no touch and the pointer neither held nor just up, the answer is false without looking
    // at the position.
    if (in.touchCount() == 0 && !in.pointerHeld() && !in.pointerUp()) return false;
    pos = Vec2(in.pointerPosition());
  } else {
    const Touch* t = in.touchById(touchId);
    if (!t) return false;
    pos = t->position;
  }
  return raycast(pos) != nullptr;
}

std::optional<Vec2> UiSystem::screenPointOf(GameObject* obj) {
  if (!obj) return std::nullopt;
  auto* rt = obj->getComponent<RectTransform>();
  Canvas* c = Canvas::rootOf(obj);
  if (!rt || !c) return std::nullopt;
  c->updateLayout(screenSize());
  Vec3 w[4];
  rt->worldCorners(w);
  // The midpoint of two opposite corners is the centre however the rectangle is turned.
  Vec3 centre = (w[0] + w[2]) * 0.5f;
  return worldToScreen(c->camera(), centre);
}

// ------------------------------------------------------------------ selection, typing

void UiSystem::setSelected(GameObject* obj) {
  GameObject* old = selected_.get();
  if (old == obj) return;
  // Changed before either event is sent, so handlers that ask for the selection already see the
  // new one.
  selected_ = Ref<GameObject>(obj);
  PointerEventData e;
  if (old) sendPointer(old, PointerEventKind::Deselect, e);
  // The Deselect handler may have selected something else or destroyed obj; then the Select event
  // would be out of date and is not sent.
  if (obj && selected_.get() == obj) sendPointer(obj, PointerEventKind::Select, e);
}

void UiSystem::textInput(const std::string& utf8) {
  if (GameObject* s = selected_.get())
    if (auto* f = s->getComponent<InputField>()) f->typeText(utf8);
}

void UiSystem::key(const std::string& name) {
  if (GameObject* s = selected_.get())
    if (auto* f = s->getComponent<InputField>()) f->key(name);
}

void UiSystem::processTyping() {
  for (const Keystroke& k : world_.input().typing()) {
    // Asked again for each keystroke, because the one before may have cleared the selection; the
    // rest of the typing is then dropped.
    if (!selected_.get()) return;
    // Tested before the text, so an empty composition still reaches compose instead of being taken
    // for a key.
    if (k.composing) {
      if (auto* f = selected_.get()->getComponent<InputField>()) f->compose(k.text);
    } else if (!k.text.empty()) {
      textInput(k.text);
    } else {
      key(k.key);
    }
  }
}

// ------------------------------------------------------------------ pointer events

void UiSystem::updateEnter(PointerState& st, GameObject* hit) {
  // Compares the objects that handle Enter, not the ones hit: moving between two children of one
  // button sends nothing. With no hit only the Exit goes out.
  GameObject* now = nullptr;
  if (hit) findHandler(hit, PointerEventKind::Enter, &now);
  GameObject* before = st.enter.get();
  if (now == before) return;
  if (before) sendPointer(before, PointerEventKind::Exit, st.data);
  st.enter = Ref<GameObject>(now);
  if (now) sendPointer(now, PointerEventKind::Enter, st.data);
}

void UiSystem::pressAt(PointerState& st, GameObject* hit) {
  PointerEventData& e = st.data;
  e.pressPosition = e.position;
  // Set anew for each press, before onInitializePotentialDrag below, where a handler can clear it
  // to have the drag start without the distance.
  e.useDragThreshold = true;
  e.dragging = false;
  Canvas* canvas = hit ? Canvas::rootOf(hit) : nullptr;
  e.pressEventCamera = canvas ? canvas->camera() : nullptr;

  // A press on something that is not the selected element's handler clears the selection
  // (a selectable then selects itself on its own press).
  GameObject* selectOwner = nullptr;
  if (hit) findHandler(hit, PointerEventKind::Select, &selectOwner);
  if (selectOwner != selected_.get()) setSelected(nullptr);

  GameObject* pressOwner = nullptr;
  // A Down handler at any height is preferred; a Click handler is looked for only when there is
  // none. For an owner that takes only clicks the Down event below reaches nobody, but the press
  // still counts.
  if (hit && !findHandler(hit, PointerEventKind::Down, &pressOwner))
    findHandler(hit, PointerEventKind::Click, &pressOwner);
  st.press = Ref<GameObject>(pressOwner);
  st.eligibleForClick = pressOwner != nullptr;
  e.pointerPress = pressOwner;
  if (pressOwner) sendPointer(pressOwner, PointerEventKind::Down, e);

  GameObject* dragOwner = nullptr;
  if (hit) findHandler(hit, PointerEventKind::Drag, &dragOwner);
  st.drag = Ref<GameObject>(dragOwner);
  e.pointerDrag = dragOwner;
  if (dragOwner) {
    PointerHandler* h = findHandler(dragOwner, PointerEventKind::Drag, nullptr);
    if (h) h->onInitializePotentialDrag(e);
  }
}

void UiSystem::processDrag(PointerState& st) {
  PointerEventData& e = st.data;
  GameObject* d = st.drag.get();
  if (!d) return;
  if (!e.dragging) {
    // Measured from where the press began, not from the last frame. With a threshold of 10, a
    // press at (100, 100) now at (103, 104) has moved 5 and waits; at (106, 108) it has moved 10
    // and the drag begins.
    float moved = glm::length(e.position - e.pressPosition);
    if (e.useDragThreshold && moved < dragThreshold) return;
    sendPointer(d, PointerEventKind::BeginDrag, e);
    e.dragging = true;
    // Dragging something else than what was pressed cancels the press.
    GameObject* p = st.press.get();
    if (p && p != d) {
      sendPointer(p, PointerEventKind::Up, e);
      st.press = nullptr;
      e.pointerPress = nullptr;
    }
    // Also when the dragged object is the pressed one: once a drag has begun, the release gives no
    // click.
    st.eligibleForClick = false;
  }
  // The drag Ref is read again because the events above may have destroyed the object. A finger
  // that rests sends no Drag.
  if (st.drag.get() && e.delta != Vec2(0)) sendPointer(st.drag.get(), PointerEventKind::Drag, e);
}

// Sends Up, then Click, then EndDrag. The click needs the nearest Click handler under the release
// point to be the pressed object, so sliding off a button before letting go gives Up alone.
void UiSystem::releaseAt(PointerState& st, GameObject* hit, bool canceled) {
  PointerEventData& e = st.data;
  GameObject* p = st.press.get();
  if (p) {
    sendPointer(p, PointerEventKind::Up, e);
    GameObject* clickOwner = nullptr;
    if (hit) findHandler(hit, PointerEventKind::Click, &clickOwner);
    if (!canceled && st.eligibleForClick && clickOwner == p) sendPointer(p, PointerEventKind::Click, e);
  }
  // EndDrag goes out only when BeginDrag did; a press that stayed under the threshold ends without
  // it.
  if (e.dragging)
    if (GameObject* d = st.drag.get()) sendPointer(d, PointerEventKind::EndDrag, e);
  e.dragging = false;
  st.press = nullptr;
  st.drag = nullptr;
  e.pointerPress = e.pointerDrag = nullptr;
  updateEnter(st, nullptr);  // a lifted finger hovers nothing
}

void UiSystem::processPointer() {
  hookRenderer();
  layout();
  const auto touches = world_.input().touches();  // copy: handlers may do anything
  for (const Touch& t : touches) {
    // Creates the state when an id is first seen. References into a std::map stay valid when other
    // entries are added or erased.
    PointerState& st = pointers_[t.id];
    st.data.pointerId = t.id;
    st.data.position = t.position;
    st.data.delta = t.deltaPosition;
    // Cast separately for each touch, since the handlers of the one before may have moved or
    // hidden things.
    GameObject* hit = raycast(t.position);
    st.data.hovered = hit;
    switch (t.phase) {
      case TouchPhase::Began:
        // A press that begins on one of the interface's targets is the interface's: the
        // painter, the face and the swipe leave it alone.
        if (hit) world_.input().claimTouch(t.id, hit);
        updateEnter(st, hit);
        pressAt(st, hit);
        processDrag(st);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        updateEnter(st, hit);
        processDrag(st);
        break;
      case TouchPhase::Ended:
        // The last movement is handled before the release, so a quick swipe that passes the
        // threshold only in its final frame still becomes a drag and not a click.
        processDrag(st);
        releaseAt(st, hit, false);
        pointers_.erase(t.id);
        break;
      case TouchPhase::Canceled:
        releaseAt(st, hit, true);
        pointers_.erase(t.id);
        break;
    }
  }
  // Fingers that vanished without an end (input reset, scene change) are let go.
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    if (!world_.input().touchById(it->first)) {
      releaseAt(it->second, nullptr, true);
      it = pointers_.erase(it);
    } else {
      ++it;
    }
  }
}

// The object itself stands in for the raycast hit, so it is pressed even when something covers it.
// True means that a press was taken, not that a Click handler ran.
bool UiSystem::click(GameObject* obj) {
  if (!obj || !obj->alive()) {
    Log::write("Interface click: no such object");
    return false;
  }
  if (!obj->activeInHierarchy()) {
    Log::write("Interface click: " + obj->name() + " is not active");
    return false;
  }
  layout();
  // A state of its own, apart from pointers_, so real fingers keep their presses and drags.
  PointerState st;
  st.data.pointerId = -2;  // not a finger
  st.data.position = screenPointOf(obj).value_or(Vec2(0));
  GameObject* owner = nullptr;
  if (!findHandler(obj, PointerEventKind::Down, &owner) && !findHandler(obj, PointerEventKind::Click, &owner)) {
    Log::write("Interface click: " + obj->name() + " takes no press");
    return false;
  }
  pressAt(st, obj);
  releaseAt(st, obj, false);
  return true;
}

// ------------------------------------------------------------------ drawing

void UiSystem::drawCanvas(Canvas* c, Camera* cam, UiDrawList& out) {
  std::vector<Graphic*> gs = graphicsOf(c);
  UiMesh mesh;
  for (Graphic* g : gs) {
    // A group alpha of 0 skips the graphic before its mesh is built; otherwise the alpha
    // multiplies each vertex, so 0.8 under a group of 0.5 is drawn at 0.4.
    float a = CanvasGroup::alphaOf(g->gameObject());
    if (a <= 0) continue;
    mesh.clear();
    g->populate(mesh);
    if (mesh.vertices.empty()) continue;
    Mat4 m = g->transform().localToWorld();
    for (UiVertex& v : mesh.vertices) {
      v.pos = worldToScreen(cam, Vec3(m * Vec4(v.pos, 0, 1)));
      v.color.a *= a;
    }
    out.add(mesh.vertices, mesh.indices, g->drawTexture());
  }
}

void UiSystem::drawForCamera(Camera& cam) {
  layout();
  auto tops = canvasesTopFirst();
  UiDrawList list;
  list.origin = Vec2(float(cam.pixelX()), float(cam.pixelY()));
  list.size = Vec2(float(cam.pixelWidth()), float(cam.pixelHeight()));
  bool any = false;
  for (auto it = tops.rbegin(); it != tops.rend(); ++it)  // bottom first
    if ((*it)->camera() == &cam) {
      any = true;
      drawCanvas(*it, &cam, list);
    }
  if (any) world_.sys<Renderer>().drawInterface(list);

  // Overlays go over the last camera that draws to the screen.
  if (cam.targetTexture) return;
  // Finds the enabled screen camera of greatest depth. Because of >=, the later of two equals
  // wins: depths 0, 1, 1 give the third. Only the call for that camera goes on to the overlays, so
  // other cameras do not draw them again.
  Camera* last = nullptr;
  for (GameObject* o : world_.allObjects()) {
    if (!o->activeInHierarchy()) continue;
    for (Camera* k : o->getComponents<Camera>())
      if (k->enabled() && !k->targetTexture && (!last || k->depth >= last->depth)) last = k;
  }
  if (last != &cam) return;
  drawOverlayCanvases();
  if (auto* gui = world_.sysIfAny<DebugGui>()) gui->draw();  // over every canvas
}

void UiSystem::drawOverlayCanvases() {
  auto tops = canvasesTopFirst();
  Vec2 size = screenSize();
  UiDrawList list;
  list.size = size;
  list.wholeScreen = true;
  bool any = false;
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    Canvas* c = *it;
    // Canvases with a camera are drawn in drawForCamera, in the pass of that camera.
    if (c->camera()) continue;
    any = true;
    c->updateLayout(size);
    drawCanvas(c, nullptr, list);
  }
  if (any) world_.sys<Renderer>().drawInterface(list);
}

}  // namespace mw::ui
