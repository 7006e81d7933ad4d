// The World: every loaded scene's objects, the component lifecycle, scene loading,
// deferred destruction, and the engine systems (render, physics, tweens …) by type.
// Nothing changes the object tree while it is walked: destroys are queued and applied
// by flushDestroys(); created objects join the next walk.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/object.h"
#include "engine/core/time.h"

namespace mw {

class Platform;

// An engine system living in the World (renderer, physics, tweens, routines, audio …).
class System {
 public:
  virtual ~System() = default;
  // Called once for each object and component just before it is deleted.
  virtual void onComponentDestroyed(Component*) {}
  virtual void onObjectDestroyed(GameObject*) {}
  // Called right after a component's onDisable (disabled, deactivated or being destroyed).
  virtual void onComponentDisabled(Component*) {}
};

// What a scene can make before it is built while the frames go on: jobs for worker
// threads (drawing pictures, meshes, sounds: nothing that touches the World), then small
// steps on the main thread (GL uploads, handing the made things over), a few per frame,
// and checks on the main thread that hold the load until each says true (a thing made
// elsewhere, such as the sound bank, is in). Every finished job, step and check moves the
// load's progress; the scene's builder then finds what they made and builds quickly.
struct ScenePreload {
  std::vector<std::function<void()>> background;
  std::vector<std::function<void()>> mainSteps;
  std::vector<std::function<bool()>> waits;
};

struct SceneInfo {
  std::string name;
  int buildIndex = -1;
  std::function<void(World&)> build;
  // Empty: an asynchronous load of the scene only waits a few frames before it builds.
  std::function<ScenePreload(World&)> preload;
};

namespace detail {
struct PreloadRun;
}

// Progress of an asynchronous scene load, polled once per frame.
struct AsyncLoad {
  std::string scene;
  float progress = 0;               // 0 .. 0.9 while loading, 1 when activated
  bool allowSceneActivation = true;
  bool isDone = false;
  bool failed = false;
  int framesLeft = 0;
  std::shared_ptr<detail::PreloadRun> run;  // the scene's preload, while it runs
};

class World {
 public:
  explicit World(Platform* platform = nullptr);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Platform* platform() const { return platform_; }
  // The packaged resources: the platform's, or the packaged folder without a platform.
  std::string resourceFolder() const;
  Input& input() { return input_; }
  Time& time() { return time_; }

  // The screen that cameras, canvases and the renderer draw to, in pixels: the
  // platform's until a resize sets it (a world without a platform: a portrait phone).
  int screenWidth() const;
  int screenHeight() const;
  void setScreenSize(int width, int height);

  // ---- objects
  GameObject* createObject(const std::string& name, GameObject* parent = nullptr);
  // Clone of a template object and its children under `parent` (or at the root).
  GameObject* instantiate(GameObject* templ, GameObject* parent = nullptr);
  void destroy(GameObject* obj);  // deferred to the end of the frame
  void destroy(Component* c);
  void destroyImmediate(GameObject* obj);

  // Active object with this exact name, or nullptr.
  GameObject* find(const std::string& name) const;
  // Also inactive ones; for builders and tests.
  GameObject* findIncludingInactive(const std::string& name) const;
  GameObject* findByPath(const std::string& path) const;
  GameObject* findWithTag(const std::string& tag) const;
  std::vector<GameObject*> findAllWithTag(const std::string& tag) const;
  template <class T>
  T* findComponent() const {  // first live component of that type on an active object
    for (auto& o : objects_)
      if (o->alive() && o->activeInHierarchy())
        if (T* c = o->getComponent<T>()) return c;
    return nullptr;
  }
  Component* findComponentByType(const std::string& typeName) const;
  // Every live object, in creation order (roots and children alike).
  std::vector<GameObject*> allObjects() const;
  std::vector<GameObject*> roots() const;

  // ---- scenes
  void registerScene(const std::string& name, int buildIndex, std::function<void(World&)> build,
                     std::function<ScenePreload(World&)> preload = nullptr);
  bool hasScene(const std::string& name) const;
  const SceneInfo* sceneByIndex(int buildIndex) const;
  // Replace every loaded scene (objects kept by dontDestroyOnLoad stay) and build the
  // named one; false and a log line when no such scene exists.
  bool loadScene(const std::string& name);
  bool loadScene(int buildIndex);
  std::shared_ptr<AsyncLoad> loadSceneAsync(const std::string& name);
  std::shared_ptr<AsyncLoad> loadSceneAsync(int buildIndex);
  void dontDestroyOnLoad(GameObject* obj);
  // Runs a builder into this world as a scene build does (nothing wakes while it runs)
  // and wakes nothing afterwards: a scratch world that only shows what a build asks for.
  void buildUnwoken(const std::function<void(World&)>& build);
  // While a frame runs, loadScene waits for the frame's last block (so no component is
  // deleted under its own update); outside frames it loads at once.
  void setInFrame(bool f) { inFrame_ = f; }
  bool inFrame() const { return inFrame_; }
  const std::string& activeSceneName() const { return activeScene_; }
  // Counts up with every scene load: tells a persistent object that a new scene is up.
  int activeSceneId() const { return currentSceneId_; }
  std::vector<std::string> loadedScenes() const;
  // Frames an asynchronous load takes before it can activate.
  void setAsyncLoadFrames(int n) { asyncFrames_ = n; }

  // ---- lifecycle, called by the frame in its order
  void runStarts();
  void runUpdate();
  void runLateUpdate();
  void runFixedUpdate();
  void runPostRender();
  void flushDestroys();
  void advanceAsyncLoads();  // last block of a frame
  // Main-thread steps of a preload run per frame, at most, and within this many
  // milliseconds (at least one step a frame).
  void setPreloadStepBudget(double ms) { preloadBudgetMs_ = ms; }
  // For runs that count frames (tests, headless scripts): the main thread waits for a
  // load's jobs in its first frame, so that a load takes the same frames however busy
  // the machine is.
  void setPreloadWaitsForJobs(bool wait) { preloadWaitsForJobs_ = wait; }

  // Called by GameObject/Component when activation changes.
  void onActivationChanged(GameObject* obj, bool wasActive);
  void onComponentEnabledChanged(Component* c);
  void onComponentAdded(Component* c);

  // ---- systems
  template <class T>
  T& sys() {
    auto it = systems_.find(std::type_index(typeid(T)));
    if (it == systems_.end()) {
      auto p = std::make_unique<T>(*this);
      T* raw = p.get();
      systems_.emplace(std::type_index(typeid(T)), std::move(p));
      systemOrder_.push_back(raw);
      return *raw;
    }
    return static_cast<T&>(*it->second);
  }
  template <class T>
  T* sysIfAny() const {
    auto it = systems_.find(std::type_index(typeid(T)));
    return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  // The world the current frame is running (one per process in the game; tests may
  // make several, one at a time).
  static World* current();
  static void setCurrent(World* w);

 private:
  // Lists reused by wake and deactivation, one pair per nesting level (an awake may
  // activate other objects), so turning objects on and off allocates nothing.
  struct Scratch {
    std::vector<GameObject*> objects;
    std::vector<Component*> components;
  };
  Scratch& leaseScratch();
  void releaseScratch() { --scratchDepth_; }
  void wake(GameObject* obj);  // awake + onEnable for the object's subtree as needed
  void deliverEnable(Component* c);
  void deliverDisable(Component* c);
  void reallyDestroy(GameObject* obj);
  void unloadAllScenes();
  void buildScene(const SceneInfo& s);
  template <class F>
  void forEachLive(F&& f);

  Platform* platform_;
  int screenW_ = 0, screenH_ = 0;  // 0: the platform's
  Input input_;
  Time time_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> pendingDestroy_;
  std::vector<Component*> pendingComponentDestroy_;
  std::map<std::string, SceneInfo> scenes_;
  std::string activeScene_;
  std::vector<std::string> loaded_;
  int currentSceneId_ = 0;
  int nextSceneId_ = 1;
  bool building_ = false;
  bool inFrame_ = false;
  std::string pendingLoad_;
  std::vector<std::shared_ptr<AsyncLoad>> asyncLoads_;
  int asyncFrames_ = 3;
  double preloadBudgetMs_ = 8;
  bool preloadWaitsForJobs_ = false;
  std::map<std::type_index, std::unique_ptr<System>> systems_;
  std::vector<System*> systemOrder_;
  std::vector<std::unique_ptr<Scratch>> scratch_;
  int scratchDepth_ = 0;
};

}  // namespace mw
