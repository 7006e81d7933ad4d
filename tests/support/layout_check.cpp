/*
 * Brings a character scene into a named state and reports where its touch areas get in each
 * other's way. enter() drives the session into the state, then check() collects the graphics that
 * catch touches, topmost first, and merges them into one control per object that handles the
 * press. Every box is in screen pixels, and comparisons allow kSlack for rounding. The scene
 * itself holds the state: targets() lays the interface out and reads it anew on each call, so call
 * enter() first and let its frames run before checking.
 */
#include "tests/support/layout_check.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_system.h"

namespace mw::layout {

namespace {

// Less than this many pixels of overlap, or of a rectangle past the screen's edge, is a
// rounding of the layout, not a fault.
constexpr float kSlack = 1;

GameObject* find(CharacterSession& s, const char* name) { return s.w->findIncludingInactive(name); }

// A missing or inactive object is passed over quietly, which lets enter() try every close button
// without knowing what is open.
void clickIfActive(CharacterSession& s, const char* name) {
  GameObject* g = find(s, name);
  if (g && g->activeInHierarchy()) s.w->sys<ui::UiSystem>().click(g);
}

Box boxOf(ui::RectTransform* rt, Camera* cam) {
  Vec3 c[4];
  rt->worldCorners(c);
  // Starts inside out, so the first corner sets all four sides. Taking all four corners gives a
  // rotated rectangle its upright bounding box.
  Box b{INFINITY, INFINITY, -INFINITY, -INFINITY};
  for (const Vec3& p : c) {
    Vec2 q = ui::worldToScreen(cam, p);
    b.x0 = std::min(b.x0, q.x);
    b.y0 = std::min(b.y0, q.y);
    b.x1 = std::max(b.x1, q.x);
    b.y1 = std::max(b.y1, q.y);
  }
  return b;
}

bool overlaps(const Box& a, const Box& b) {
  // The shared part must be more than kSlack on both axes: spans 0..100 and 99..200 share 1 pixel
  // and don't count, while 0..100 and 98..200 share 2 and do.
  return std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > kSlack && std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > kSlack;
}
bool inside(const Box& a, const Box& b) {  // a within b
  return a.x0 >= b.x0 - kSlack && a.y0 >= b.y0 - kSlack && a.x1 <= b.x1 + kSlack && a.y1 <= b.y1 + kSlack;
}
bool circleMeets(const Box& circleBounds, const Box& b) {
  float cx = (circleBounds.x0 + circleBounds.x1) * 0.5f, cy = (circleBounds.y0 + circleBounds.y1) * 0.5f;
  float r = circleBounds.w() * 0.5f - kSlack;
  // The point of the box nearest the centre decides. A circle bounded by 0..100 has its centre at
  // 50 and, less the slack, a radius of 49: a box beside it starting at x 98 is 48 away and meets
  // it, one starting at 99 doesn't.
  float nx = std::clamp(cx, b.x0, b.x1), ny = std::clamp(cy, b.y0, b.y1);
  return (nx - cx) * (nx - cx) + (ny - cy) * (ny - cy) < r * r;
}
// In a circle control only box 0 is the round reach; the boxes after it are ordinary picture
// rectangles. Two round reaches are compared by their bounding squares.
bool meets(const Control& a, size_t ia, const Control& b, size_t ib) {
  if (a.circle && ia == 0) return b.circle && ib == 0 ? overlaps(a.boxes[0], b.boxes[0]) : circleMeets(a.boxes[0], b.boxes[ib]);
  if (b.circle && ib == 0) return circleMeets(b.boxes[0], a.boxes[ia]);
  return overlaps(a.boxes[ia], b.boxes[ib]);
}

bool isUnder(GameObject* g, GameObject* top) { return g && top && g->transform().isChildOf(top->transform()); }

// The object that takes a press landing on this target (the nearest handler up).
GameObject* ownerOf(GameObject* g) {
  GameObject* o = nullptr;
  // The kinds are tried in this order, and the first with a handler settles the owner, even if
  // another object would take the click or the drag.
  for (ui::PointerEventKind k : {ui::PointerEventKind::Down, ui::PointerEventKind::Click, ui::PointerEventKind::Drag})
    if (ui::findHandler(g, k, &o)) return o;
  return nullptr;
}

// Searches the active descendants only; a handler on g itself doesn't count, nor does a disabled
// one.
bool hasHandlerBelow(GameObject* g) {
  for (Transform* c : g->transform().children()) {
    GameObject* k = c->gameObject();
    if (!k->activeInHierarchy()) continue;
    for (auto& comp : k->components())
      if (comp->isActiveAndEnabled() && dynamic_cast<ui::PointerHandler*>(comp.get())) return true;
    if (hasHandlerBelow(k)) return true;
  }
  return false;
}

// One graphic that can catch a touch. owner is null when nothing handles the press; ownerBox is
// then left unset and must not be read.
struct Target {
  ui::Graphic* g;
  Box box;
  GameObject* owner;
  Box ownerBox;
  bool blocker;  // no handler of its own, but controls inside: a panel that keeps touches
};

std::vector<Target> targets(CharacterSession& s) {
  ui::UiSystem& ui = s.w->sys<ui::UiSystem>();
  // Positions are brought up to date before any corner is read.
  ui.layout();
  std::vector<Target> out;  // topmost first
  for (ui::Canvas* c : ui.canvasesTopFirst()) {
    std::vector<ui::Graphic*> gs = ui.graphicsOf(c);
    // Walked backwards to keep the list topmost first; controls() relies on a lower index meaning
    // drawn above.
    for (auto it = gs.rbegin(); it != gs.rend(); ++it) {
      ui::Graphic* g = *it;
      if (!g->raycastTarget || !ui::CanvasGroup::raycastsAllowed(g->gameObject())) continue;
      Target t{g, boxOf(g->rectTransform(), c->camera()), ownerOf(g->gameObject()), {}, false};
      if (t.owner) {
        auto* ort = t.owner->getComponent<ui::RectTransform>();
        // An owner without a rectangle borrows the graphic's own box, so the graphic can never
        // count as reaching beyond it.
        t.ownerBox = ort ? boxOf(ort, c->camera()) : t.box;
      } else {
        t.blocker = hasHandlerBelow(g->gameObject());
      }
      out.push_back(t);
    }
  }
  return out;
}

bool interactable(GameObject* owner) {
  if (auto* sel = owner->getComponent<ui::Selectable>()) return sel->isInteractable();
  return ui::CanvasGroup::interactableAt(owner);
}

std::string sizeName(float w, float h) { return std::to_string(int(w)) + "x" + std::to_string(int(h)); }

}  // namespace

// enter() compares these names letter for letter and picks the workshop by their beginning, so a
// name changed here must be changed there too.
const std::vector<std::string>& states() {
  static const std::vector<std::string> s = {"makeup",      "makeup, brush sizes open", "makeup, lamp lit",
                                             "grimace",     "grimace, help shown",      "hair",
                                             "hair, shower let go low",                     "pose",
                                             "pose, selfie", "photo editor",            "photo editor, label typed",
                                             "rate us",
                                             "authorisation"};
  return s;
}

const std::vector<Size>& sizes() {
  static const std::vector<Size> s = {{540, 960}, {720, 1280}, {1080, 1920}, {1080, 2400}, {768, 1024}, {1200, 1920}};
  return s;
}

// Works from whatever state the session is in: closes what an earlier state left open, moves to
// the workshop, then opens what this state needs. An unknown name raises no error; it ends in
// workshop 3 with nothing opened.
void enter(CharacterSession& s, const std::string& state) {
  // back to a bare workshop
  if (GameObject* sizes = find(s, "BrushSizes"); sizes && sizes->activeSelf()) clickIfActive(s, "Makeup_Brush");
  clickIfActive(s, "CloseLampButton");
  clickIfActive(s, "CloseHelpButton");
  if (GameObject* edit = find(s, "EditScreenshotPanel"); edit && edit->activeSelf()) s.nav->CloseScreenshot();
  clickIfActive(s, "SelfieOutBtn");
  for (const char* p : {"RateUsPanel", "AutorizationPanel"})
    if (GameObject* g = find(s, p)) g->setActive(false);
  s.frames(2);

  // rfind with position 0 tests for a beginning, so "hair, shower let go low" gives 2. Names that
  // match none, such as "pose" or "photo editor", give 3.
  int workshop = state.rfind("makeup", 0) == 0 ? 0 : state.rfind("grimace", 0) == 0 ? 1 : state.rfind("hair", 0) == 0 ? 2 : 3;
  // These two panels are shown over whichever workshop is current, so no move is made.
  if (state == "rate us" || state == "authorisation") workshop = s.nav->ActualWorkshop;
  if (s.nav->ActualWorkshop != workshop) s.goTo(workshop);
  s.frames(60);  // every tool at rest
  if (state == "makeup, brush sizes open") clickIfActive(s, "Makeup_Brush");
  if (state == "makeup, lamp lit") clickIfActive(s, "Makeup_Lamp");
  if (state == "grimace, help shown") clickIfActive(s, "Grimace_Help");
  if (state == "hair, shower let go low") {
    // dragged down as far as it goes and let go there: the handle stays where it was left
    std::optional<Vec2> grab = s.w->sys<ui::UiSystem>().screenPointOf(find(s, "ShowerReference"));
    if (grab) {
      s.frame({TouchEvent{0, TouchPhase::Began, *grab}});
      // Ten equal steps straight down to the bottom edge: from y 1000 the finger goes to 900, 800
      // and so on to 0, with x unchanged.
      for (int i = 1; i <= 10; ++i) s.frame({TouchEvent{0, TouchPhase::Moved, Vec2(grab->x, grab->y * (1 - 0.1f * float(i)))}});
      s.frame({TouchEvent{0, TouchPhase::Ended, Vec2(grab->x, 0)}});
      s.frames(150);
    }
  }
  if (state == "pose, selfie") clickIfActive(s, "SelfieInBtn");
  if (state == "photo editor") s.nav->OpenScreenshot();
  if (state == "photo editor, label typed") {
    // a photo taken: the editor open with its controls, the label typed, its colours out
    if (s.hub) s.hub->Capture();
    // The field is looked up only after these frames; if it isn't there, the state goes on without
    // a label.
    s.frames(8);
    if (GameObject* f = find(s, "TextField"))
      if (auto* field = f->getComponent<ui::InputField>()) field->setText("Hello");
  }
  if (state == "rate us")
    if (GameObject* g = find(s, "RateUsPanel")) g->setActive(true);
  if (state == "authorisation")
    if (GameObject* g = find(s, "AutorizationPanel")) g->setActive(true);
  s.frames(60);
}

// Lists the live controls, one per owner. Each graphic keeps its own box instead of being joined
// into one big one, so gaps between a control's pictures don't count as part of it.
std::vector<Control> controls(CharacterSession& s) {
  std::vector<Target> ts = targets(s);
  float W = float(s.w->screenWidth()), H = float(s.w->screenHeight());
  Box screen{0, 0, W, H};
  std::vector<Control> out;
  std::map<GameObject*, size_t> index;
  for (size_t i = 0; i < ts.size(); ++i) {
    const Target& t = ts[i];
    if (!t.owner || !interactable(t.owner)) continue;
    // covered whole by a panel drawn over it: out of reach, not live
    bool covered = false;
    // Only entries before i are drawn above it, and only a blocker holding the whole box hides it;
    // a partly covered graphic stays in.
    for (size_t j = 0; j < i && !covered; ++j) covered = ts[j].blocker && inside(t.box, ts[j].box);
    if (covered || !overlaps(t.box, screen)) continue;
    // out.size() is the slot a new owner is about to get, so the index stays right as the list
    // grows. Known owners just gain a box.
    auto [it, fresh] = index.try_emplace(t.owner, out.size());
    if (fresh) out.push_back(Control{t.owner->name(), {}, false});
    out[it->second].boxes.push_back(t.box);
  }
  // The shower takes a press within its reach of the grab point, on its picture or not:
  // that square is its too (the cords' reach is a control of the interface).
  MenusAnimationsManager* nav = s.nav;
  auto addReach = [&](const std::string& name, GameObject* grab, float r) {
    if (!grab || !grab->activeInHierarchy() || !s.hub) return;
    Vec2 c = ui::worldToScreen(s.hub->UICamera.get(), grab->transform().position());
    Control reach{name, {Box{c.x - r, c.y - r, c.x + r, c.y + r}}, true};
    auto it = std::find_if(out.begin(), out.end(), [&](const Control& k) { return k.name == name; });
    if (it != out.end()) {
      // The reach has to stay first, because meets() treats box 0 of a circle control as the round
      // one; the picture's boxes follow it.
      reach.boxes.insert(reach.boxes.end(), it->boxes.begin(), it->boxes.end());
      *it = reach;
    } else {
      out.push_back(reach);
    }
  };
  if (nav && nav->ActualWorkshop == 2) addReach("Hair_Shower", nav->T_ShowerReference.get(), nav->showerReach());
  return out;
}

std::vector<Fault> check(CharacterSession& s) {
  std::vector<Fault> faults;
  std::vector<Target> ts = targets(s);
  float W = float(s.w->screenWidth()), H = float(s.w->screenHeight());
  Box screen{0, 0, W, H};
  // pictures that catch touches without being a control, or beyond their control
  for (size_t i = 0; i < ts.size(); ++i) {
    const Target& t = ts[i];
    if (!overlaps(t.box, screen)) continue;
    GameObject* g = t.g->gameObject();
    // A child picture may pass touches to its owner as long as it stays within the owner's box;
    // the owner's own graphic is exempt.
    if (t.owner && g != t.owner && !inside(t.box, t.ownerBox))
      faults.push_back({"decorative", g->name() + " catches taps for " + t.owner->name() + " beyond it"});
    else if (!t.owner && !t.blocker) {
      // on a panel that keeps the touches anyway, it takes nothing from anyone
      bool onPanel = false;
      // The panel must be another object above g in the hierarchy and hold its whole box; merely
      // lying over a panel is not enough.
      for (const Target& p : ts)
        onPanel = onPanel || (p.blocker && p.g->gameObject() != g && isUnder(g, p.g->gameObject()) && inside(t.box, p.box));
      if (!onPanel) faults.push_back({"decorative", g->name() + " catches touches"});
    }
  }
  std::vector<Control> cs = controls(s);
  for (const Control& c : cs)
    for (const Box& b : c.boxes)
      if (!inside(b, screen)) {
        // One fault per control, however many of its boxes stick out. Controls wholly off the
        // screen were already dropped by controls().
        faults.push_back({"off screen", c.name + " lies partly off the " + sizeName(W, H) + " screen"});
        break;
      }
  auto object = [&](const Control& c) { return s.w->findIncludingInactive(c.name); };
  for (size_t a = 0; a < cs.size(); ++a)
    for (size_t b = a + 1; b < cs.size(); ++b) {
      // a stand-in lying exactly on the control it replaces (the lit lamp) is one place
      GameObject *ga = object(cs[a]), *gb = object(cs[b]);
      bool related = isUnder(ga, gb) || isUnder(gb, ga);
      // Each box inside the other means equal to within the slack. Both must be single rectangles
      // and one object must sit under the other, so unrelated controls stacked exactly are still
      // reported.
      bool same = related && cs[a].boxes.size() == 1 && cs[b].boxes.size() == 1 && !cs[a].circle && !cs[b].circle &&
                  inside(cs[a].boxes[0], cs[b].boxes[0]) && inside(cs[b].boxes[0], cs[a].boxes[0]);
      if (same) continue;
      bool hit = false;
      for (size_t i = 0; i < cs[a].boxes.size() && !hit; ++i)
        for (size_t j = 0; j < cs[b].boxes.size() && !hit; ++j) hit = meets(cs[a], i, cs[b], j);
      // The loops stop at the first pair of boxes that meet, so two controls give at most one
      // overlap fault.
      if (hit) faults.push_back({"overlap", cs[a].name + " and " + cs[b].name + " overlap"});
    }
  return faults;
}

}  // namespace mw::layout
