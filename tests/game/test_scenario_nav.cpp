// Scenario tests of the workshop carousel: the real character scene driven through input
// scripts (tests/scenarios/nav_*.jsonl) by the game binary, checked in its state dumps.
// Screen 1080x1920: the swipe threshold is 0.2 x 1080 = 216 px; presses at y 1300 are
// above the head, off the paint layer.
#include <gtest/gtest.h>

#include <sstream>

#include "content/scenes.h"
#include "engine/engine.h"
#include "game/core/DataManager.h"
#include "game/navigation/MenusAnimationsManager.h"
#include "tests/support/fake_platform.h"
#include "tests/support/scenario.h"
#include "tests/support/workshop_tools.h"

namespace mw {
namespace {

using nlohmann::json;
namespace sc = scenario;

const char* kNav = "MenusAnimationsManager";

using sc::num;
json nav(const json& snap, const std::string& f) { return sc::field(snap, "Main Camera", kNav, f); }
// Workshops are numbered from left to right: 0 makeup, 1 grimace, 2 hair, 3 pose. The same index
// selects a backdrop destination and a screen marker.
int workshop(const json& snap) { return nav(snap, "ActualWorkshop").get<int>(); }
float backdropX(const json& snap) { return num(sc::object(snap, "Background3D")["world"]["position"][0]); }
float destination(const json& snap, int i) { return num(nav(snap, "List_F_Destinations")[i]); }
bool active(const json& snap, const std::string& name) { return sc::object(snap, name)["active"].get<bool>(); }
// A zero OriginPos means that no swipe is being tracked. The tests use it to tell a press the
// carousel refused from one it took but has not yet acted on.
bool originZero(const json& snap) { return nav(snap, "OriginPos") == json::array({0.0, 0.0, 0.0}); }
// The flag reads the other way round from its name: it is true while a tracked swipe blocks the
// brush and false when the brush may paint.
json canPaint(const json& snap) { return sc::field(snap, "Main Camera", "TexturePainter", "B_CanPaint"); }
json canModify(const json& snap) { return sc::field(snap, "Main Camera", "GameManagerScript", "canModify"); }

// Callers give either the name of a script file or the script itself as text, and leave the other
// one empty.
sc::Run runOk(const std::string& script, const std::string& text = "") {
  return sc::runChecked(sc::Setup{}, script, text);
}

// The workshop a dump shows open, checked across everything that follows the index:
// the backdrop stands at its destination, its tools show and the others' are hidden or
// on their way out (more than half the slide away from their places), one marker is lit
// and the arrows hide at the ends.
void expectSettledIn(const json& snap, int w) {
  SCOPED_TRACE("workshop " + std::to_string(w));
  // A failed ASSERT in a helper leaves only the helper, not the test that called it, so callers
  // carry on after a missing snapshot.
  ASSERT_FALSE(snap.is_null());
  EXPECT_EQ(workshop(snap), w);
  EXPECT_NEAR(backdropX(snap), destination(snap, w), 1e-5);
  EXPECT_EQ(nav(snap, "B_CanSwipe"), true);
  // Tools of a closed workshop may still be sliding out when the dump is taken. With an
  // AnimationDistance of 10, an active one must be more than 5 from its place: 6 passes, 4 fails.
  float away = 0.5f * num(nav(snap, "AnimationDistance"));
  for (const tools::ToolCase& t : tools::all()) {
    if (t.workshop == w)
      EXPECT_TRUE(tools::active(snap, t)) << t.object;
    else
      EXPECT_TRUE(!tools::active(snap, t) || tools::fromRest(snap, t) > away) << t.object;
  }
  EXPECT_EQ(canModify(snap), w == 1) << "the face is open to touch in grimace only";
  // The first workshop has nothing before it and the last nothing after it, so in makeup only the
  // next arrow shows, in pose only the previous one, and in between both.
  EXPECT_EQ(active(snap, "PreviousWorkShopButton"), w != 0);
  EXPECT_EQ(active(snap, "NextWorkShopButton"), w != 3);
}

// Exactly one marker (the current workshop's) has the activated colour and full scale.
void expectMarkers(const json& snap, int w) {
  SCOPED_TRACE("markers in workshop " + std::to_string(w));
  json on = nav(snap, "C_ActivatedSMColor"), off = nav(snap, "C_DesactivatedSMColor");
  // If the two colours were equal, all four markers would count as lit and the colour checks would
  // prove nothing.
  ASSERT_NE(on, off);
  int lit = 0;
  for (int i = 0; i < 4; ++i) {
    const json& m = sc::object(snap, "ScreenMarker_" + std::to_string(i));
    // The colour stays null when a marker has no Image component, and null matches neither colour,
    // so such a marker fails the comparison below.
    json color;
    for (const auto& c : m["components"])
      if (c["type"] == "Image") color = c["fields"]["color"];
    float scale = i == w ? 1.0f : 0.5f;
    for (int a = 0; a < 3; ++a) EXPECT_FLOAT_EQ(num(m["local"]["scale"][a]), scale) << i;
    EXPECT_EQ(color, i == w ? on : off) << i;
    lit += color == on;
  }
  EXPECT_EQ(lit, 1);
}

// What the backdrop shows while a finger that started at OriginPos is at `d` px from it.
float following(const json& snap, int w, int n, float d) {
  // The backdrop covers only part of the way, in proportion to the finger. With k = 0.2,
  // destinations 10 units apart and d = 540, it moves 0.5 x 0.2 x 10 x 540 / 1080 = 0.5 units. The
  // direction comes from the two destinations, so d is passed as a positive distance.
  float k = num(nav(snap, "ScreenPercentageNeeded"));
  return destination(snap, w) + 0.5f * k * (destination(snap, n) - destination(snap, w)) * d / 1080.f;
}

TEST(ScenarioNav, StartUpOpensMakeupAndPlacesTheBackdropWithoutATween) {
  sc::Run r = runOk("nav_startup.jsonl");
  const json& first = sc::snapshot(r, "first");
  // The later checks compare with 3.5 directly, so the test stops if the script's change did not
  // take effect before the backdrop was placed.
  ASSERT_FLOAT_EQ(destination(first, 0), 3.5f) << "the script moved the makeup destination";
  EXPECT_FLOAT_EQ(backdropX(first), 3.5f) << "already there after the first frame";
  EXPECT_EQ(nav(first, "initialisation"), false);
  expectSettledIn(first, 0);
  expectMarkers(first, 0);
  EXPECT_FLOAT_EQ(backdropX(sc::snapshot(r, "later")), 3.5f) << "and nothing moves it afterwards";
}

// The order of the start-up events, seen by listeners added before the scene starts.
TEST(ScenarioNav, StartUpRaisesMakeupOpenBeforeTheHairGrimaceAndPoseCloses) {
  // This test runs the engine inside the test process instead of starting the game binary, so data
  // left in the static DataManager by another test would carry over without a reset.
  DataManager::ResetToDefaults();
  // The engine is built on this platform, which therefore has to be declared first so that it is
  // destroyed after the engine.
  FakePlatform platform;
  EngineOptions o;
  o.fixedStep = true;
  Engine engine(platform, o);
  World& w = engine.world();
  registerAllScenes(w);
  // Loading the scene raises none of the events yet; they come with the first frame, which leaves
  // room to add the listeners in between.
  ASSERT_TRUE(w.loadScene("Tobrik"));
  GameObject* cam = w.findIncludingInactive("Main Camera");
  ASSERT_TRUE(cam);
  auto* nav = cam->getComponent<MenusAnimationsManager>();
  ASSERT_TRUE(nav);
  std::vector<std::string> raised;
  struct E { const char* name; Event* e; };
  // All ten open and close events are listened to, even those that must stay quiet, so comparing
  // the whole list also proves that nothing else was raised, such as CloseMakeup or a selfie
  // event.
  for (E e : {E{"OpenMakeup", &nav->OpenMakeup}, E{"OpenGrimace", &nav->OpenGrimace},
              E{"OpenHair", &nav->OpenHair}, E{"OpenPose", &nav->OpenPose},
              E{"OpenSelfie", &nav->OpenSelfie}, E{"CloseMakeup", &nav->CloseMakeup},
              E{"CloseGrimace", &nav->CloseGrimace}, E{"CloseHair", &nav->CloseHair},
              E{"ClosePose", &nav->ClosePose}, E{"CloseSelfie", &nav->CloseSelfie}}) {
    // Each listener keeps its own copy of the name and appends to the shared list, so the list
    // records the order across different events.
    std::string n = e.name;
    e.e->add([&raised, n] { raised.push_back(n); }, "test");
  }
  engine.frame({}, {});
  EXPECT_EQ(raised, (std::vector<std::string>{"OpenMakeup", "CloseHair", "CloseGrimace", "ClosePose"}));
  raised.clear();
  for (int i = 0; i < 40; ++i) engine.frame({}, {});
  EXPECT_TRUE(raised.empty()) << "nothing more until the player moves";
  // No frame runs between this call and the check, so both events must be raised inside the call
  // itself, the close before the open.
  nav->GoToWorkShop(2);
  EXPECT_EQ(raised, (std::vector<std::string>{"CloseMakeup", "OpenHair"}));
}

TEST(ScenarioNav, AShortReleaseReturnsTheBackdropAndRaisesNothing) {
  sc::Run r = runOk("nav_short_release.jsonl");
  const json& held = sc::snapshot(r, "held");
  EXPECT_EQ(nav(held, "OriginPos"), json::array({900.0, 1300.0, 0.0}));
  EXPECT_EQ(canPaint(held), true) << "no painting while a swipe is tracked";
  // The finger went from x 900 to 684, which is 216 px and so exactly the threshold. The backdrop
  // follows it that far, yet the release must not change the workshop.
  EXPECT_NEAR(backdropX(held), following(held, 0, 1, 216), 1e-5);
  const json& returning = sc::snapshot(r, "returning");
  EXPECT_TRUE(originZero(returning));
  EXPECT_EQ(nav(returning, "B_CanSwipe"), true) << "no workshop move started";
  EXPECT_EQ(nav(returning, "LastPos"), json::array({684.0, 1300.0, 0.0}));
  float x = backdropX(returning);
  // Lying strictly between the held position and the makeup destination at 0 shows a glide in
  // progress, neither a jump home nor a backdrop still held.
  EXPECT_TRUE(x > backdropX(held) && x < 0) << "on its way back: " << x;
  const json& back = sc::snapshot(r, "back");
  expectSettledIn(back, 0);
  EXPECT_EQ(canPaint(back), false);
  EXPECT_EQ(nav(back, "TouchVector"), json::array({0.0, 0.0, 0.0}));
}

TEST(ScenarioNav, ASwipeLeftInMakeupFollowsTheFingerAndOpensGrimace) {
  sc::Run r = runOk("nav_swipe_left.jsonl");
  const json& mid = sc::snapshot(r, "mid");
  EXPECT_EQ(workshop(mid), 0);
  EXPECT_NEAR(backdropX(mid), following(mid, 0, 1, 500), 1e-5);
  const json& moving = sc::snapshot(r, "moving");
  // The index changes as soon as the finger lifts, well before the backdrop arrives, so a new
  // index alone does not mean that the move is over.
  EXPECT_EQ(workshop(moving), 1);
  EXPECT_EQ(nav(moving, "B_CanSwipe"), false) << "the backdrop is still gliding";
  float x = backdropX(moving);
  // Destinations get smaller from one workshop to the next, so moving on to grimace means x falls
  // from where the finger left it towards destination 1.
  EXPECT_TRUE(x < backdropX(mid) && x > destination(moving, 1)) << x;
  const json& grimace = sc::snapshot(r, "grimace");
  expectSettledIn(grimace, 1);
  expectMarkers(grimace, 1);
  EXPECT_EQ(canPaint(grimace), false);
  // the face opened to touch: the controllers' colliders are on
  for (const auto& c : sc::object(grimace, "NoseController")["components"])
    if (c["type"] == "SphereCollider") {
      EXPECT_TRUE(c["enabled"].get<bool>());
    }
}

// Where a swipe ends up: the distance must pass the threshold and the travel must be
// more across than up or down; there is nothing before makeup nor after pose.
TEST(ScenarioNav, SwipeOutcomes) {
  // A case starts in workshop `from`, moves the finger by dx and dy pixels and must end in
  // workshop `to`. Both comparisons are strict: 216 px across is refused and 217 accepted, and
  // equal travel across and down is refused while one extra pixel across is enough.
  struct Case { const char* what; int from, dx, dy, to; };
  const Case cases[] = {
      {"exactly the threshold", 0, -216, 0, 0},
      {"one pixel past it", 0, -217, 0, 1},
      {"as far down as across", 0, -400, -400, 0},
      {"long and mostly down", 0, -300, -700, 0},
      {"a little more across than down", 0, -401, -400, 1},
      {"right from grimace", 1, 300, 0, 0},
      {"left from hair", 2, -300, 0, 3},
      {"right from hair, going up", 2, 300, 250, 1},
      {"left in pose", 3, -600, 0, 3},
      {"right in makeup", 0, 600, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The start depends on the direction so that the finger stays on the 1080 px wide screen: the
    // longest swipes run from 900 to 300 and from 150 to 750.
    int x0 = c.dx < 0 ? 900 : 150, y0 = 1300;
    std::ostringstream s;
    // The jump to the starting workshop happens at frame 2 and the press at frame 40, because a
    // press made while the backdrop still glides would not be taken.
    if (c.from) s << R"({"at": 2, "invoke": "MenusAnimationsManager.GoToWorkShop", "args": [)" << c.from << "]}\n";
    auto touch = [&](int at, const char* phase, int x, int y) {
      s << R"({"at": )" << at << R"(, "touch": {"id": 0, "phase": ")" << phase << R"(", "x": )" << x
        << R"(, "y": )" << y << "}}\n";
    };
    touch(40, "began", x0, y0);
    // Halving an odd distance drops the fraction, so -217 gives -108 here. That does no harm, as
    // the next step places the finger at the exact distance the case is about.
    touch(41, "moved", x0 + c.dx / 2, y0 + c.dy / 2);
    touch(42, "moved", x0 + c.dx, y0 + c.dy);
    touch(43, "ended", x0 + c.dx, y0 + c.dy);
    // The 37 frames after the lift give the backdrop and the tools time to reach their places
    // before expectSettledIn looks at them.
    s << R"({"at": 80, "dump": "end"})" << "\n";
    sc::Run r = runOk("", s.str());
    const json& end = sc::snapshot(r, "end");
    expectSettledIn(end, c.to);
    expectMarkers(end, c.to);
  }
}

TEST(ScenarioNav, NoFollowingTowardsAMissingWorkshopAndAReversedFingerSendsItHome) {
  sc::Run r = runOk("nav_directions.jsonl");
  const json& right = sc::snapshot(r, "makeupRight");
  EXPECT_FALSE(originZero(right)) << "the swipe is tracked";
  // Exact equality is meant here: a backdrop that never moved has no rounding error, whereas one
  // that came back from a glide is compared with a tolerance.
  EXPECT_EQ(backdropX(right), destination(right, 0)) << "but the backdrop does not follow to the right";
  const json& left = sc::snapshot(r, "makeupLeft");
  EXPECT_NEAR(backdropX(left), following(left, 0, 1, 300), 1e-5);
  // back past its start and held there: the backdrop returns while the finger stays down
  const json& reversed = sc::snapshot(r, "makeupReversed");
  // The swipe stays tracked although the finger is now on the wrong side of its start, so the
  // return of the backdrop is not caused by a release.
  EXPECT_FALSE(originZero(reversed));
  EXPECT_NEAR(backdropX(reversed), destination(reversed, 0), 1e-5);
  expectSettledIn(sc::snapshot(r, "makeupAfter"), 0);
  const json& pose = sc::snapshot(r, "poseLeft");
  EXPECT_FALSE(originZero(pose));
  EXPECT_EQ(backdropX(pose), destination(pose, 3)) << "no following to the left in pose";
  expectSettledIn(sc::snapshot(r, "poseAfter"), 3);
}

TEST(ScenarioNav, APressOnThePaintedHeadNeverStartsASwipe) {
  sc::Run r = runOk("nav_paint_press.jsonl");
  const json& held = sc::snapshot(r, "held");
  // A press that belongs to the paint layer leaves OriginPos at zero, and without an origin there
  // is nothing for the backdrop to follow.
  EXPECT_TRUE(originZero(held));
  EXPECT_EQ(backdropX(held), destination(held, 0));
  EXPECT_EQ(canPaint(held), false) << "the brush may paint";
  expectSettledIn(sc::snapshot(r, "after"), 0);
}

// Presses off the head that start no swipe either: during a mouth drag and while the
// authorisation panel is up.
TEST(ScenarioNav, PressesRefusedByOtherOwners) {
  // The setup line makes another owner active at frame 3, before the press at frame 5. The same
  // 600 px drag then follows in both cases, far past the threshold, so only the owner can be the
  // reason that no workshop opens.
  struct Case { const char* what; const char* setup; };
  const Case cases[] = {
      {"mouth drag", R"({"at": 3, "set": {"field": "NewGrimaceSystem.V3_StartPos", "value": [10, 10, 0]}})"},
      {"authorisation panel",
       R"({"at": 3, "set": {"object": "AutorizationPanel", "field": "GameObject.active", "value": true}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string script = std::string(c.setup) + "\n" +
                         R"({"at": 5, "touch": {"id": 0, "phase": "began", "x": 900, "y": 1300}}
{"at": 6, "touch": {"id": 0, "phase": "moved", "x": 300, "y": 1300}}
{"at": 8, "dump": "held"}
{"at": 9, "touch": {"id": 0, "phase": "ended", "x": 200, "y": 1300}}
{"at": 45, "dump": "after"}
)";
    sc::Run r = runOk("", script);
    const json& held = sc::snapshot(r, "held");
    EXPECT_TRUE(originZero(held));
    EXPECT_EQ(backdropX(held), destination(held, 0));
    EXPECT_EQ(workshop(sc::snapshot(r, "after")), 0);
  }
}

TEST(ScenarioNav, AGrabbedControllerSuspendsSwipingUntilTheFingerLifts) {
  sc::Run r = runOk("nav_grab.jsonl");
  const json& grabbed = sc::snapshot(r, "grabbed");
  EXPECT_EQ(sc::field(grabbed, "Main Camera", "DragSystem", "LastController"),
            sc::object(grabbed, "NoseController")["path"]);
  // The grab itself raises this flag, and the carousel then ignores the finger until the lift
  // clears it again.
  EXPECT_EQ(nav(grabbed, "B_StopSwipe"), true);
  EXPECT_TRUE(originZero(grabbed));
  EXPECT_EQ(workshop(grabbed), 1);
  EXPECT_EQ(backdropX(grabbed), destination(grabbed, 1)) << "480 px to the left and the backdrop stays";
  const json& released = sc::snapshot(r, "released");
  EXPECT_EQ(nav(released, "B_StopSwipe"), false);
  expectSettledIn(released, 1);
  // swiping works again afterwards
  const json& again = sc::snapshot(r, "swipeAgain");
  EXPECT_FALSE(originZero(again));
  // Following is measured from grimace towards hair, which shows that the swipe after the release
  // starts afresh from the current workshop.
  EXPECT_NEAR(backdropX(again), following(again, 1, 2, 400), 1e-5);
  expectSettledIn(sc::snapshot(r, "after"), 2);
}

TEST(ScenarioNav, AGrabDuringASwipeSendsTheBackdropBackAndTheReleaseChangesNothing) {
  sc::Run r = runOk("nav_suspend.jsonl");
  const json& tracking = sc::snapshot(r, "tracking");
  // The backdrop must have left 0 by a clear amount first, otherwise the later check that it is on
  // its way back would have no room between the two positions.
  ASSERT_LT(backdropX(tracking), -0.1f);
  const json& suspended = sc::snapshot(r, "suspended");
  EXPECT_TRUE(originZero(suspended));
  EXPECT_EQ(canPaint(suspended), false) << "the dropped swipe no longer blocks the brush";
  float x = backdropX(suspended);
  EXPECT_TRUE(x > backdropX(tracking) && x < 0) << "returning, not following: " << x;
  const json& later = sc::snapshot(r, "suspendedLater");
  // The finger is still down and the suspension still holds, so the backdrop got home without
  // waiting for the release.
  EXPECT_EQ(nav(later, "B_StopSwipe"), true);
  EXPECT_NEAR(backdropX(later), destination(later, 0), 1e-5);
  const json& released = sc::snapshot(r, "released");
  EXPECT_EQ(nav(released, "B_StopSwipe"), false);
  expectSettledIn(released, 0);
}

TEST(ScenarioNav, NoSwipeStartsWhileTheBackdropMoves) {
  sc::Run r = runOk("nav_moving.jsonl");
  const json& during = sc::snapshot(r, "during");
  EXPECT_EQ(workshop(during), 1);
  EXPECT_EQ(nav(during, "B_CanSwipe"), false);
  EXPECT_TRUE(originZero(during)) << "the press during the move was not taken";
  float x = backdropX(during);
  EXPECT_TRUE(x < destination(during, 0) && x > destination(during, 1)) << x;
  const json& settled = sc::snapshot(r, "settled");
  expectSettledIn(settled, 1);
  // A press is judged only at the moment it begins. The finger that came down during the glide is
  // not picked up later, so a new press is needed to swipe.
  EXPECT_TRUE(originZero(settled)) << "nor once the move is over, with the finger still down";
  expectSettledIn(sc::snapshot(r, "after"), 1);
}

TEST(ScenarioNav, ArrowsWalkToPoseAndBackLightingOneMarkerEachTime) {
  sc::Run r = runOk("nav_arrows.jsonl");
  // The walk goes up through 1, 2 and 3 and back down to 0, so the inner workshops are entered
  // from both sides and each end is reached through its own arrow.
  const std::pair<const char*, int> steps[] = {{"grimace", 1}, {"hair", 2},        {"pose", 3},
                                               {"hairBack", 2}, {"grimaceBack", 1}, {"makeupBack", 0}};
  for (auto [label, w] : steps) {
    SCOPED_TRACE(label);
    const json& s = sc::snapshot(r, label);
    expectSettledIn(s, w);
    expectMarkers(s, w);
    EXPECT_EQ(canPaint(s), false) << "a tap on an arrow leaves the brush free";
  }
}

TEST(ScenarioNav, GoingNowhereRaisesNothing) {
  sc::Run r = runOk("nav_noop.jsonl");
  // each panel was hidden by hand before: a close and an open would show it again
  const json& makeup = sc::snapshot(r, "makeup");
  EXPECT_EQ(workshop(makeup), 0);
  // The panel's own state serves as the witness: had the workshop been closed and opened again,
  // the panel would be showing.
  EXPECT_FALSE(active(makeup, "MakeupPanel"));
  EXPECT_EQ(nav(makeup, "B_CanSwipe"), true) << "no backdrop move started";
  const json& pose = sc::snapshot(r, "pose");
  EXPECT_EQ(workshop(pose), 3);
  EXPECT_FALSE(active(pose, "NewPosePanel"));
  EXPECT_EQ(nav(pose, "B_CanSwipe"), true);
  expectMarkers(pose, 3);
  // an index that is no workshop is refused whole: logged, pose stays open
  const json& outside = sc::snapshot(r, "outside");
  EXPECT_EQ(workshop(outside), 3);
  EXPECT_FALSE(active(outside, "NewPosePanel"));
  expectMarkers(outside, 3);
  int logged = 0;
  // The comparison adds 1 for each matching log line. The opening message must appear exactly
  // twice and the closing one not at all, so a refused index does not close the current workshop
  // first.
  for (const auto& l : outside["log"]) logged += l == "Incorrect opening Event";
  EXPECT_EQ(logged, 2);
  for (const auto& l : outside["log"]) EXPECT_NE(l, "Incorrect closing Event");
}

// The sounds a headless run records: a workshop change by swipe, then a nose drag in the
// workshop reached. The change itself plays nothing yet: its ambience belongs to the
// workshop listeners, which do not exist yet.
TEST(ScenarioNav, TheDumpListsTheSoundsOfAWorkshopChangeAndOfADrag) {
  sc::Run r = runOk("nav_sound.jsonl");
  const json& changed = sc::snapshot(r, "changed");
  ASSERT_EQ(workshop(changed), 1);
  // the ambience starts with the scene (the makeup room as it begins) and follows the room
  auto roomSets = [](const json& snap) {
    // Values are kept in the order of the recorded calls, so the first is the room set at the
    // start and the second the one set by the change to grimace.
    std::vector<float> v;
    for (const auto& s : snap["sounds"])
      if (s["emitter"] == "SoundManager/AmbianceEmitter" && s["op"] == "setParameter" && s["parameter"] == "Room")
        v.push_back(s["value"].get<float>());
    return v;
  };
  std::vector<float> rooms = roomSets(changed);
  // The size is asserted because the next lines index both entries, and a third entry would mean
  // that the room was set more often than the workshop changed.
  ASSERT_EQ(rooms.size(), 2u);
  EXPECT_NEAR(rooms[0], 1.3f, 1e-6);
  EXPECT_NEAR(rooms[1], 2.0f, 1e-6);
  EXPECT_EQ(sc::soundCalls(changed, "play", "SoundManager/AmbianceEmitter"), 1) << "started once, kept playing";
  EXPECT_EQ(sc::soundCalls(changed, "play", "SoundManager/NoseEmitter"), 0);
  const json& dragging = sc::snapshot(r, "dragging");
  EXPECT_EQ(sc::soundCalls(dragging, "play", "SoundManager/NoseEmitter"), 1);
  // The emitter has been started once and not stopped, so the sound runs on through the drag
  // instead of restarting as the nose moves.
  EXPECT_EQ(sc::soundCalls(dragging, "stop", "SoundManager/NoseEmitter"), 0);
  EXPECT_GE(sc::soundCalls(sc::snapshot(r, "dropped"), "stop", "SoundManager/NoseEmitter"), 1);
  for (const auto& s : r.dump["sounds"])
    if (s["emitter"] == "SoundManager/NoseEmitter") {
      // The run's full sound list is searched, not a single snapshot, so a nose sound at any
      // moment before frame 50 is caught, including one during the workshop change.
      EXPECT_GE(s["frame"].get<int>(), 50) << "the nose sounds only once it is dragged: " << s;
    }
}

}  // namespace
}  // namespace mw
