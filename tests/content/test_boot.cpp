// The way into the game: the logo scene with its clip (and without one), the loading
// screen, the selection screen's character choice, and the run's one loading overlay that
// covers every change of scene it starts. In process, on the real scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <fstream>
#include <thread>
#include <set>
#include <string>
#include <vector>

#include "app/dump.h"
#include "content/art_cache.h"
#include "content/boot_scenes.h"
#include "content/load_ahead.h"
#include "content/logo_art.h"
#include "content/scenes.h"
#include "content/selection_scene.h"
#include "engine/audio/audio_system.h"
#include "engine/core/describe.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/video/video_clip.h"
#include "engine/video/video_player.h"
#include "game/core/DataManager.h"
#include "game/core/GameManagerScript.h"
#include "game/settings/SaveLoad.h"
#include "game/sound/SoundManager.h"
#include "game/startup/AnimatedLogoManager.h"
#include "game/startup/CharacterSelect.h"
#include "game/startup/LoadManager.h"
#include "game/startup/LoadingScreenManager.h"
#include "tests/support/phone_engine.h"
#include "tests/support/temp_dir.h"

namespace mw {
namespace {

// Holds one engine at a time and the helpers that step and inspect it. The engine is made by start
// and not by SetUp, so that a test can first choose the clip settings that the logo scene will
// meet.
struct BootTest : ::testing::Test {
  std::unique_ptr<PhoneEngine> phone;
  // Belongs to phone. It is null until start runs, and it has to be read again after every further
  // start, as do the component pointers taken from it.
  World* w = nullptr;

  // The log, the game's data and the clip settings outlive an engine, so they are put back here or
  // one test would decide how the next begins.
  void SetUp() override {
    Log::setEcho(nullptr);
    Log::clear();
    DataManager::ResetToDefaults();
    setLogoClipEnabled(true);
    setLogoClipFile("");
  }
  void TearDown() override {
    phone.reset();
    World::setCurrent(nullptr);
    setLogoClipEnabled(true);
    setLogoClipFile("");
  }
  // May be called several times in a test, each call replacing the engine. Language and skipRender
  // are set before the scene loads, and the scenes are registered before one is asked for by name.
  // A failed assert here leaves only this helper, so the test itself goes on.
  void start(const std::string& scene, const std::string& language = "English") {
    phone = std::make_unique<PhoneEngine>();
    phone->platform.language = language;
    phone->engine->skipRender = true;
    w = phone->w;
    World::setCurrent(w);
    registerAllScenes(*w);
    // A load takes the same frames however busy the machine is.
    w->setPreloadWaitsForJobs(true);
    ASSERT_TRUE(w->loadScene(scene));
  }
  void frame() { phone->frame(); }
  void frames(int n) { phone->frames(n); }
  // Frames until the scene changes to `scene` (at most `limit`); how many it took.
  int framesUntil(const std::string& scene, int limit = 600) {
    // The scene is looked at after each frame, so the least result is 1, even if the scene was
    // already active. A timeout gives -1, which fails checks for a positive count.
    for (int n = 1; n <= limit; ++n) {
      frame();
      if (w->activeSceneName() == scene) return n;
    }
    return -1;
  }
  // Looked up anew on each call, since a change of scene can replace components. The result is
  // null when the world has none, and alpha() does not check for that.
  LoadManager* overlay() const { return w->findComponent<LoadManager>(); }
  CharacterSelect* select() const { return w->findComponent<CharacterSelect>(); }
  float alpha() const { return overlay()->Cg_LoadingCanvasGroup->alpha; }
  int logCount(const std::string& prefix) const {
    const auto& l = Log::lines();
    return int(std::count_if(l.begin(), l.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }));
  }
  // The sound calls of the last frame.
  std::vector<std::string> soundsThisFrame() const {
    std::vector<std::string> out;
    // A call made between two frames carries the number of the frame just finished. Sounds set off
    // directly by a test are therefore found here until the next frame runs.
    long f = long(w->time().frameCount);
    for (const SoundCall& c : w->sys<AudioSystem>().calls())
      if (c.frame == f) out.push_back(c.op + " " + c.emitter);
    return out;
  }
  int soundCount(const std::string& op, const std::string& emitter) const {
    int n = 0;
    for (const SoundCall& c : w->sys<AudioSystem>().calls()) n += c.op == op && c.emitter == emitter;
    return n;
  }
  // Sets a field by its described name, which lets a test reach state that it has no direct access
  // to. False means that the field is unknown, has no setter or refused the value. The field
  // pointer leads into the local describer and must not be kept.
  static bool setField(World& w, Component* c, const std::string& name, const Json& v) {
    Describer d;
    c->describe(d);
    const Describer::Field* f = d.findField(name);
    return f && f->set && f->set(w, v);
  }
};

// ---------------------------------------------------------------- the logo

TEST_F(BootTest, TheClipIsTheDrawnLogoTheRightWayUp) {
  VideoClip clip;
  std::string error;
  ASSERT_TRUE(clip.open(std::string(MW_SOURCE_DIR) + "/assets/logo/logo.webm", error)) << error;
  Image img;
  double t = 0;
  // Decodes 76 pictures and keeps the last one with its time. The clip has 90 pictures in about
  // three seconds, so this one lies near 2.5 s.
  for (int i = 0; i <= 75; ++i) ASSERT_EQ(clip.next(img, t, error), VideoClip::Next::Frame) << error;
  // Drawn for the very time the clip reports, so both show the same moment. The loop below uses
  // one index for both images, so the drawing must have the clip's size.
  Image drawn = drawStudioLogo(720, float(t));
  double diff = 0;
  for (size_t i = 0; i < img.rgba.size(); i += 4)
    for (int k = 0; k < 3; ++k) diff += std::abs(int(img.rgba[i + size_t(k)]) - int(drawn.rgba[i + size_t(k)]));
  // The mean difference of a colour channel, on a scale of 0 to 255, with alpha left out. A mean
  // allows for small coding losses, while a flipped or outdated picture would raise it.
  diff /= double(img.rgba.size() / 4 * 3);
  EXPECT_LT(diff, 4.0) << "the clip is made again by mugwrinkle-logo-clip when the logo's drawing changes";
}

TEST_F(BootTest, WithoutAPlayableClipTheLoadingScreenFollowsInTheNextFrame) {
  TempDir dir;
  std::string damaged = dir.path + "/logo.webm";
  // The stream is a temporary, so the file is complete and closed at the end of this statement,
  // before any scene tries to open it.
  std::ofstream(damaged, std::ios::binary) << std::string(3000, '\x1a');
  struct Case {
    const char* name;
    bool clip;
    std::string file;
    int videoLines;
  } cases[] = {{"no clip asked for", false, "", 1}, {"a damaged clip", true, damaged, 1},
               {"a missing clip", true, dir.path + "/nothing.webm", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log::clear();
    // Both settings must be in place before start, which loads the logo scene.
    setLogoClipEnabled(c.clip);
    setLogoClipFile(c.file);
    start(kLogoScene);
    GameObject* still = w->findIncludingInactive("Logo");
    ASSERT_NE(still, nullptr);
    // The still logo is part of the scene but stays hidden, even when there is no clip to show in
    // its place.
    EXPECT_FALSE(still->activeSelf());
    EXPECT_EQ(framesUntil(kLoadingScreenScene), 1);
    EXPECT_EQ(logCount("Video '"), c.videoLines);
  }
}

TEST_F(BootTest, WithTheClipTheLoadingScreenFollowsItsLastPicture) {
  start(kLogoScene);
  auto* player = w->findComponent<VideoPlayer>();
  ASSERT_NE(player, nullptr);
  ASSERT_TRUE(player->isPrepared());
  int shown = 0, n = 0;
  while (w->activeSceneName() == kLogoScene && n < 400) {
    // Read before the frame is run, because the frame that changes the scene takes the player with
    // it. The last value read is then the last picture shown.
    if (player) shown = int(player->frame());
    frame();
    ++n;
    if (w->activeSceneName() == kLogoScene) player = w->findComponent<VideoPlayer>();
  }
  EXPECT_EQ(w->activeSceneName(), kLoadingScreenScene);
  EXPECT_EQ(shown, 90) << "every picture of the clip was shown";
  // Three seconds at 60 frames each are 180, with two more for the change, so 180 to 184 frames
  // pass.
  EXPECT_NEAR(n, 3.0 * 60 + 2, 2);
  EXPECT_EQ(logCount("Video '"), 0);
}

TEST_F(BootTest, AClipThatNeverEndsIsCutAt200Seconds) {
  start(kLogoScene);
  auto* player = w->findComponent<VideoPlayer>();
  auto* logo = w->findComponent<AnimatedLogoManager>();
  player->isLooping = true;
  // The clip lasts about 180 frames, so after 200 it would have ended had it not been looping.
  frames(200);
  ASSERT_EQ(w->activeSceneName(), kLogoScene) << "a looping clip keeps the logo up";
  // The cap counts every frame, whether or not the still logo was shown.
  ASSERT_TRUE(setField(*w, logo, "timer", 199.9));
  // From 199.9 s there is 0.1 s left, which is six frames of 1/60 s. The new scene is there after
  // the seventh.
  EXPECT_EQ(framesUntil(kLoadingScreenScene, 30), 7);
}

// ---------------------------------------------------------------- the loading screen

TEST_F(BootTest, TheLoadingTextPulsesEveryTwoSecondsInTheGamesLanguage) {
  for (auto [language, text] : {std::pair{"English", "Loading..."}, std::pair{"German", "Wird geladen..."}}) {
    SCOPED_TRACE(language);
    start(kLoadingScreenScene, language);
    auto* screen = w->findComponent<LoadingScreenManager>();
    ASSERT_NE(screen, nullptr);
    // Keep the screen up (its load not started) so the pulse can be watched.
    EXPECT_EQ(w->sys<RoutineSystem>().stopAll(screen), 1);
    frame();
    ASSERT_TRUE(screen->LoadingText);
    EXPECT_EQ(screen->LoadingText->text(), text);
    std::vector<float> at;
    // One sample a second of a two-second pulse: the text is opaque at 0, 2 and 4 s and clear at 1
    // and 3 s.
    for (int s = 0; s <= 4; ++s) {
      at.push_back(screen->LoadingText->color.a);
      frames(60);
    }
    EXPECT_NEAR(at[0], 1, 0.05);
    EXPECT_NEAR(at[1], 0, 0.05);
    EXPECT_NEAR(at[2], 1, 0.05);
    EXPECT_NEAR(at[3], 0, 0.05);
    EXPECT_NEAR(at[4], 1, 0.05);
  }
}

// Only the least time is checked: 0.5 s is 30 frames, and the background work may add more. A
// timeout returns -1 and so fails the same check.
TEST_F(BootTest, TheLoadingScreenWaitsItsTimeThenTheSelectionFollows) {
  start(kLoadingScreenScene);
  // 0.5 s of waiting, then the twelve pictures of the selection made in the background
  // while the frames go on.
  EXPECT_GE(framesUntil(kCharacterSelectionScene, 20000), 30);
  EXPECT_NE(select(), nullptr);
}

// ---------------------------------------------------------------- the selection

TEST_F(BootTest, AChoiceStopsTheMusicFadesTheOverlayInAndItsCharacterFollows) {
  start(kCharacterSelectionScene);
  // The overlay needs about 60 frames to fade out, so after 70 it is gone and the next fade starts
  // from a clear screen.
  frames(70);
  EXPECT_NEAR(alpha(), 0, 1e-6);
  EXPECT_EQ(soundCount("play", "SoundManager/HomeMusicEmitter"), 1) << "the home music plays";
  select()->LoadCharacter("zefi");
  EXPECT_TRUE(select()->SceneLoading);
  // Taken before another frame runs, while the calls made by LoadCharacter still count as this
  // frame's.
  std::vector<std::string> now = soundsThisFrame();
  EXPECT_NE(std::find(now.begin(), now.end(), "stop SoundManager/HomeMusicEmitter"), now.end());
  EXPECT_NE(std::find(now.begin(), now.end(), "play SoundManager/HomeSelectionEmitter"), now.end());
  // The overlay rises over about a second.
  frames(1 + 30);
  // One frame to begin and 30 of the fade's 60 give an alpha of about 0.5.
  EXPECT_NEAR(alpha(), 0.5, 0.05);
  EXPECT_EQ(w->activeSceneName(), kCharacterSelectionScene) << "the scene changes behind the opaque overlay";
  // About 30 frames of the fade are left. A change in fewer than 25 would show the switch through
  // a half-clear overlay.
  EXPECT_GE(framesUntil("Zefi", 120), 25);
  // Progress is logged on each frame of the wait and not just when it changes, so the fade alone
  // gives at least 30 lines.
  EXPECT_GE(logCount("Loading progress: "), 30);
  // The same overlay uncovers the character.
  frame();
  EXPECT_LT(alpha(), 1.f);
  frames(60);
  EXPECT_NEAR(alpha(), 0, 1e-6);
  // Still the one play from the selection: the character's scene does not start the home music
  // again.
  EXPECT_EQ(soundCount("play", "SoundManager/HomeMusicEmitter"), 1);
}

TEST_F(BootTest, OnlyTheSixKeysChooseAndTheFirstOfTwoTapsWins) {
  start(kCharacterSelectionScene);
  frame();
  // Keys are matched exactly: a capital letter or a trailing space is enough to have one ignored.
  for (const char* key : {"Zefi", "bob", "", "zefi "}) {
    SCOPED_TRACE(key);
    select()->LoadCharacter(key);
    EXPECT_FALSE(select()->SceneLoading);
  }
  // Longer than a whole fade, so a load wrongly begun by one of these keys would have changed the
  // scene by now.
  frames(120);
  EXPECT_EQ(w->activeSceneName(), kCharacterSelectionScene);
  EXPECT_EQ(soundCount("play", "SoundManager/HomeSelectionEmitter"), 0);
  // Two buttons in one frame.
  w->findIncludingInactive("OrlekButton")->getComponent<ui::Button>()->onClick.invoke();
  // The first tap has already set SceneLoading, so this one must neither change the target nor
  // play the selection sound again.
  w->findIncludingInactive("WynsaButton")->getComponent<ui::Button>()->onClick.invoke();
  EXPECT_TRUE(select()->SceneLoading);
  EXPECT_GT(framesUntil("Orlek", 200), 0);
  EXPECT_EQ(soundCount("play", "SoundManager/HomeSelectionEmitter"), 1);
  // Neither the selection nor the second choice stays loaded beside the chosen scene.
  EXPECT_EQ(w->loadedScenes(), std::vector<std::string>{"Orlek"});
}

// A scene of three main-thread steps: the load's progress is 0.3, 0.6, 0.9.
void registerThreeSteps(World& w, int& built) {
  // The builder counts its runs in the caller's variable, held by reference, so that variable must
  // live as long as the scene can still be built.
  w.registerScene(
      "ThreeSteps", -1, [&built](World&) { ++built; },
      [](World&) {
        ScenePreload p;
        // The steps do nothing. Only their number matters, as each finished one adds a third of
        // 0.9 to the progress.
        for (int i = 0; i < 3; ++i) p.mainSteps.push_back([] {});
        return p;
      });
}

TEST_F(BootTest, TheBarShowsTheLoadsProgressFullAtNinetyPercent) {
  start(kCharacterSelectionScene);
  int built = 0;
  registerThreeSteps(*w, built);
  frames(70);
  // With a larger budget several steps could finish in one frame, and the bar's values in between
  // would be missed.
  w->setPreloadStepBudget(0);  // one step a frame
  LoadManager* lm = overlay();
  startRoutine(select(), lm->LoadLevelAsynchronously("ThreeSteps"));
  frame();  // the routine's frame of waiting, then the load starts
  std::vector<float> bar;
  std::vector<std::string> lines;
  // Three frames for the three steps and a fourth in which the load waits, full, for the overlay.
  for (int i = 0; i < 4; ++i) {
    // Cleared before each frame so that a line is collected once and not again on later rounds.
    Log::clear();
    frame();
    bar.push_back(lm->Sl_LoadingBar->value());
    for (const auto& l : Log::lines())
      if (l.rfind("Loading progress: ", 0) == 0) lines.push_back(l);
  }
  ASSERT_EQ(lines.size(), 4u);
  // The progress is divided by 0.9, where a load stops until it is activated: 0.3 / 0.9 is 33.3333
  // percent, and 0.9 itself is shown as 100.
  EXPECT_EQ(lines[0].rfind("Loading progress: 33.3333", 0), 0u) << lines[0];
  EXPECT_NEAR(bar[0], 1.f / 3, 1e-4);
  EXPECT_NEAR(bar[1], 2.f / 3, 1e-4);
  EXPECT_NEAR(bar[2], 1.f, 1e-6);
  EXPECT_EQ(lines[2], "Loading progress: 100%");
  EXPECT_EQ(built, 0) << "the scene comes up only behind the opaque overlay";
  EXPECT_GT(framesUntil("ThreeSteps", 80), 0);
  EXPECT_EQ(built, 1);
}

TEST_F(BootTest, ASceneTheBuildDoesNotHoldGivesTheSelectionBack) {
  start(kCharacterSelectionScene);
  frames(70);
  // Points a valid key at a scene that was never registered, so the choice is accepted and the
  // failure comes only from the load.
  select()->ZefiScene = "Nowhere";
  select()->LoadCharacter("zefi");
  frames(3);
  EXPECT_EQ(logCount("Scene 'Nowhere' couldn't be loaded because it has not been added to the build settings"), 1);
  EXPECT_FALSE(select()->SceneLoading) << "the next tap chooses again";
  // One play from the start of the selection and one after the failed load, as the choice had
  // stopped the music.
  EXPECT_EQ(soundCount("play", "SoundManager/HomeMusicEmitter"), 2) << "the music is back";
  frames(70);
  EXPECT_NEAR(alpha(), 0, 1e-6);
  // The same selection, with its scene name put right, must load normally, so the failed try
  // leaves nothing locked.
  select()->ZefiScene = "Zefi";
  select()->LoadCharacter("zefi");
  EXPECT_GT(framesUntil("Zefi", 200), 0);
}

TEST_F(BootTest, AFadeInStartedDuringTheFadeOutWins) {
  start(kCharacterSelectionScene);
  frame();
  select()->LoadCharacter("quimel");
  ASSERT_GT(framesUntil("Quimel", 400), 0);
  frames(20);  // the overlay is fading out over the character
  // After 20 of about 60 frames the alpha is near 0.67, so the next fade begins while this one is
  // still running.
  ASSERT_GT(alpha(), 0.5f);
  w->findComponent<GameManagerScript>()->ChangeCharacter();
  frames(1 + 30);
  // The alpha was above 0.5 when the fade in began, so it starts again from 0. A fade out still
  // running would pull the value away from 0.5.
  EXPECT_NEAR(alpha(), 0.5, 0.05) << "half a second into the fade in, alone on the alpha";
}

TEST_F(BootTest, TheChangeCharacterButtonGoesBackThroughTheOverlay) {
  start("Brambolt");
  frames(70);
  // Kept to compare with the overlay found after the change of scene, which must be the same
  // object.
  LoadManager* lm = overlay();
  EXPECT_NEAR(alpha(), 0, 1e-6) << "nothing covers a character scene started directly";
  auto* hub = w->findComponent<GameManagerScript>();
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(hub->Sc_LoadManager.get(), lm);
  hub->ChangeCharacter();
  frames(31);
  EXPECT_NEAR(alpha(), 0.5, 0.05);
  EXPECT_GT(framesUntil(kCharacterSelectionScene, 120), 0);
  EXPECT_EQ(overlay(), lm) << "one overlay for the whole run";
  frames(61);
  EXPECT_NEAR(alpha(), 0, 1e-6);
}

TEST_F(BootTest, TheBootMakesThePersistentObjectsOnceAndKeepsThem) {
  // Without the clip the logo gives way after one frame, which keeps the long way through all four
  // scenes short.
  setLogoClipEnabled(false);
  start(kLogoScene);
  frame();
  // These three pointers are kept for their addresses, to show later that no object was replaced
  // on the way.
  SaveLoad* settings = SaveLoad::instance.get();
  SoundManager* sound = SoundManager::instance.get();
  LoadManager* lm = overlay();
  ASSERT_TRUE(settings && sound && lm);
  EXPECT_NEAR(alpha(), 0, 1e-6) << "nothing covers the logo";
  ASSERT_GT(framesUntil(kCharacterSelectionScene, 20000), 0);
  select()->LoadCharacter("tobrik");
  ASSERT_GT(framesUntil("Tobrik", 200), 0);
  EXPECT_EQ(SaveLoad::instance.get(), settings);
  EXPECT_EQ(SoundManager::instance.get(), sound);
  EXPECT_EQ(overlay(), lm);
  int saves = 0, sounds = 0, overlays = 0;
  // Comparing the instances would miss a second copy that never became the instance, so every
  // object in the world is counted as well.
  for (GameObject* g : w->allObjects()) {
    saves += g->getComponent<SaveLoad>() != nullptr;
    sounds += g->getComponent<SoundManager>() != nullptr;
    overlays += g->getComponent<LoadManager>() != nullptr;
  }
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(sounds, 1);
  EXPECT_EQ(overlays, 1);
}

// ---------------------------------------------------------------- a character's load

// Every object of the scene (not the run's persistent ones) as the dump shows it.
std::vector<Json> sceneObjects(World& w) {
  std::vector<Json> out;
  // Keeps the world's order, which the comparison below relies on when it pairs objects by index.
  for (GameObject* g : w.allObjects())
    if (g->sceneId() != -1) out.push_back(objectJson(w, *g));
  return out;
}

TEST_F(BootTest, ACharacterLoadedInTheBackgroundIsTheOneBuiltDirectly) {
  // The first character of a run finds no picture drawn yet; the second finds the
  // shared ones and makes only its own head.
  for (const char* key : {"Wynsa", "Tobrik"}) {
    SCOPED_TRACE(key);
    start(kCharacterSelectionScene);
    frames(2);
    // Taken before the load is asked for, so anything that the look ahead adds to the world or the
    // log shows up as a difference.
    const size_t objectsBefore = w->allObjects().size(), logBefore = Log::lines().size();
    w->setPreloadWaitsForJobs(false);  // the workers' own pace
    w->setPreloadStepBudget(0);         // a step a frame
    std::shared_ptr<AsyncLoad> op = w->loadSceneAsync(key);
    EXPECT_EQ(w->allObjects().size(), objectsBefore) << "looking ahead leaves nothing in the world";
    EXPECT_EQ(Log::lines().size(), logBefore) << "and wakes nothing of what it builds: " << Log::lines().back();
    // Stops the load at 0.9, so that the work done ahead can be told apart from the build that
    // follows.
    op->allowSceneActivation = false;
    std::vector<float> progress;
    // Ends after 20000 rounds, each with a sleep, so a load that is stuck fails at the assert
    // below instead of hanging the test.
    for (int i = 0; i < 20000 && op->progress < 0.9f; ++i) {
      frame();
      progress.push_back(op->progress);
      std::this_thread::sleep_for(std::chrono::microseconds(200));  // the workers' time
    }
    ASSERT_FLOAT_EQ(op->progress, 0.9f);
    for (size_t i = 1; i < progress.size(); ++i) ASSERT_GE(progress[i], progress[i - 1]) << "frame " << i;
    // The work must show on the way: a bar that jumped from 0 straight to 0.9 would give only two
    // values.
    EXPECT_GE(std::set<float>(progress.begin(), progress.end()).size(), 4u) << "the bar moves with the work";
    frames(3);
    EXPECT_EQ(w->activeSceneName(), kCharacterSelectionScene) << "held at 0.9 until activation";
    // Counted while the load is still held, so any change after the next frame comes from the
    // build alone.
    const size_t art = artCacheSize(), madeHere = preparedMadeOnTheSpot();
    op->allowSceneActivation = true;
    frame();
    ASSERT_TRUE(op->isDone);
    EXPECT_EQ(w->activeSceneName(), key);
    EXPECT_EQ(artCacheSize(), art) << "the build drew no picture of its own";
    EXPECT_EQ(preparedCount(), 0u) << "the build took every piece made ahead";
    EXPECT_EQ(preparedMadeOnTheSpot(), madeHere) << "and made none itself";
    for (GameObject* g : w->allObjects())
      if (auto* im = g->getComponent<ui::Image>(); im && im->sprite() && im->sprite()->texture && g->sceneId() != -1)
        EXPECT_GT(im->sprite()->texture->width(), 1) << g->transform().path() << ": a stand-in reached the scene";
    GameObject* head = w->findIncludingInactive("HeadMesh");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->getComponent<SkinnedMeshRenderer>()->materials[0]->mainTexture()->width(), 512)
        << "the painted face is the character's skin, not a stand-in";
    // Turned into plain JSON now, because the objects go with the engine on the next line.
    std::vector<Json> loaded = sceneObjects(*w);
    phone.reset();  // one run at a time: the persistent objects are the run's

    // A second engine that loads the scene with no preload is the reference. From here until the
    // next start, w belongs to the engine just destroyed, so only direct.w may be used.
    PhoneEngine direct;
    direct.engine->skipRender = true;
    World::setCurrent(direct.w);
    registerAllScenes(*direct.w);
    ASSERT_TRUE(direct.w->loadScene(key));
    std::vector<Json> built = sceneObjects(*direct.w);
    // An assert, since the loop below uses one index for both lists.
    ASSERT_EQ(loaded.size(), built.size());
    for (size_t i = 0; i < loaded.size(); ++i)
      if (loaded[i] != built[i]) {
        // Only the first difference is reported, cut to 600 characters, as one misplaced object
        // could make all later pairs differ.
        ADD_FAILURE() << "first difference at " << built[i]["path"] << ": "
                      << Json::diff(built[i], loaded[i]).dump().substr(0, 600);
        break;
      }
  }
}


}  // namespace
}  // namespace mw
