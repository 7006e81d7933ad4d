/*
 * Keeps the world's objects, their components and systems alive and in step: it creates, copies
 * and destroys objects, delivers awake, enable, disable and destroy calls, walks live components
 * for the frame callbacks, and swaps scenes. While building_ is set, creation and activation
 * deliver nothing, so scenes and copies are complete before anything wakes. Destruction is
 * normally queued and carried out by flushDestroys, and scene loads asked for during a frame wait
 * for advanceAsyncLoads. Callbacks may change the world at any point, which is why the walks below
 * work on snapshots and check again before each call.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/describe.h"
#include "engine/core/log.h"
#include "platform/platform.h"

namespace mw {

namespace {
World* gCurrent = nullptr;

// Depth first, each parent before its children. Callers take the whole list before delivering
// callbacks, so a callback that changes a children list doesn't disturb the walk.
void collectSubtree(GameObject* o, std::vector<GameObject*>& out) {
  out.push_back(o);
  for (Transform* c : o->transform().children()) collectSubtree(c->gameObject(), out);
}
}  // namespace

World* World::current() { return gCurrent; }
void World::setCurrent(World* w) { gCurrent = w; }

// An empty answer from the platform counts as none, as does having no platform; both fall back to
// the packaged folder.
std::string World::resourceFolder() const {
  std::string f = platform_ ? platform_->resourceFolder() : std::string();
  return f.empty() ? Platform::packagedResourceFolder() : f;
}

namespace {
constexpr int kPhoneW = 1080, kPhoneH = 1920;
}  // namespace

// A size given to setScreenSize wins, then the platform's, raised to at least 1 so that callers
// can divide by it, then the phone default used without a platform.
int World::screenWidth() const {
  if (screenW_ > 0) return screenW_;
  return platform_ ? std::max(1, platform_->screenWidth()) : kPhoneW;
}
int World::screenHeight() const {
  if (screenH_ > 0) return screenH_;
  return platform_ ? std::max(1, platform_->screenHeight()) : kPhoneH;
}
// Both sides are taken or neither: 800 by 0 leaves the earlier size in force. It also means a size
// once set can't be cleared from here.
void World::setScreenSize(int width, int height) {
  if (width < 1 || height < 1) return;
  screenW_ = width;
  screenH_ = height;
}

// Only the first world becomes current by itself; a later one needs setCurrent.
World::World(Platform* platform) : platform_(platform) {
  if (!gCurrent) gCurrent = this;
}

World::~World() {
  // A background load still running waits for its workers here.
  for (auto& op : asyncLoads_) op->run.reset();
  // Components first see onDisable/onDestroy, then systems go (they may hold resources
  // that the objects reference).
  std::vector<GameObject*> rootsNow = roots();
  for (GameObject* r : rootsNow) reallyDestroy(r);
  objects_.clear();
  // Systems go one at a time from the back of systemOrder_, so a system being destroyed can still
  // reach those placed before it. The map entries stay, emptied, until the clear below.
  for (auto it = systemOrder_.rbegin(); it != systemOrder_.rend(); ++it) {
    for (auto& [k, v] : systems_)
      if (v.get() == *it) { v.reset(); break; }
  }
  systems_.clear();
  if (gCurrent == this) gCurrent = nullptr;
}

// ---------------------------------------------------------------- objects

GameObject* World::createObject(const std::string& name, GameObject* parent) {
  auto o = std::make_unique<GameObject>(this, name);
  GameObject* raw = o.get();
  // A child belongs to its parent's scene, not the one being built. Under an object kept with
  // dontDestroyOnLoad it therefore inherits -1 and is kept too.
  raw->sceneId_ = parent ? parent->sceneId_ : currentSceneId_;
  objects_.push_back(std::move(o));
  if (parent) {
    raw->transform_.parent_ = &parent->transform_;
    parent->transform_.children_.push_back(&raw->transform_);
  }
  return raw;
}

// Works in two passes: first the whole tree is copied, then references are remapped, since a
// component may point at an object that is copied later than itself. The copy comes back awake if
// it is active in the hierarchy, unless an enclosing build is still running.
GameObject* World::instantiate(GameObject* templ, GameObject* parent) {
  if (!templ) return nullptr;
  bool wasBuilding = building_;
  building_ = true;  // wake once, after the whole copy exists
  std::function<GameObject*(GameObject*, GameObject*, bool)> copy =
      [&](GameObject* src, GameObject* par, bool root) {
        // Taken before the copy exists: a copy made under its own template must not be
        // walked (and copied again) as one of the template's children.
        std::vector<Transform*> kids = src->transform_.children();
        GameObject* o = createObject(root ? src->name() + "(Clone)" : src->name(), par);
        o->tag_ = src->tag_;
        o->layer_ = src->layer_;
        o->active_ = src->active_;
        o->transform_.pos_ = src->transform_.pos_;
        o->transform_.rot_ = src->transform_.rot_;
        o->transform_.scale_ = src->transform_.scale_;
        for (auto& c : src->components_) {
          // A component already destroyed may still sit in the list until its object is freed; it
          // isn't carried over.
          if (!c->alive()) continue;
          auto cc = c->clone();
          if (!cc) {
            Log::write(std::string("instantiate: component ") + c->typeName() +
                       " cannot be copied; left out of " + o->name());
            continue;
          }
          cc->enabled_ = c->enabled_;
          o->attach(std::move(cc));
        }
        for (Transform* ch : kids) copy(ch->gameObject(), o, false);
        return o;
      };
  GameObject* root = copy(templ, parent, true);
  // References inside the copy that pointed into the template now point at the copy.
  std::vector<GameObject*> from, to;
  // Matches template and copy by child position, which holds because children were copied in
  // order. When the copy was made directly under its template, the template now has one child more
  // at the end, the copy itself; stopping at the shorter list leaves it out.
  std::function<void(GameObject*, GameObject*)> pair = [&](GameObject* a, GameObject* b) {
    from.push_back(a);
    to.push_back(b);
    auto& ca = a->transform_.children();
    auto& cb = b->transform_.children();
    for (size_t i = 0; i < ca.size() && i < cb.size(); ++i) pair(ca[i]->gameObject(), cb[i]->gameObject());
  };
  pair(templ, root);
  // Null means the object isn't part of the template, as with a reference to something elsewhere
  // in the scene.
  Describer::ObjectMap map = [&](GameObject* g) -> GameObject* {
    for (size_t i = 0; i < from.size(); ++i)
      if (from[i] == g) return to[i];
    return nullptr;
  };
  for (GameObject* o : to)
    for (auto& c : o->components_) {
      Describer d;
      c->describe(d);
      for (auto& f : d.fields())
        if (f.remap) f.remap(map);
    }
  building_ = wasBuilding;
  // Inside an outer build, waking is left to whoever started that build.
  if (!building_ && root->activeInHierarchy()) wake(root);
  return root;
}

// Marks the whole subtree at once, so finds and frame walks skip it from now on, but queues only
// its top. Destroying a parent and then its child queues one entry; child first and then parent
// queues two, and flushDestroys skips whatever is already gone.
void World::destroy(GameObject* obj) {
  if (!obj || obj->destroyQueued_) return;
  std::vector<GameObject*> sub;
  collectSubtree(obj, sub);
  for (GameObject* o : sub) o->destroyQueued_ = true;
  pendingDestroy_.push_back(obj);
}

void World::destroy(Component* c) {
  if (!c || c->destroyQueued_) return;
  c->destroyQueued_ = true;
  pendingComponentDestroy_.push_back(c);
}

// Runs the callbacks and frees the subtree before returning, so pointers to these objects are
// invalid afterwards.
void World::destroyImmediate(GameObject* obj) {
  if (obj) reallyDestroy(obj);
}

// Goes over the subtree in separate passes: all disables, then all onDestroy calls, then the dead
// marks. A component's onDestroy can thus still reach its siblings and children, as nothing is
// marked dead or freed until each has had its call.
void World::reallyDestroy(GameObject* obj) {
  std::vector<GameObject*> sub;
  collectSubtree(obj, sub);
  for (GameObject* o : sub)
    for (auto& c : o->components_)
      if (c->alive() && c->enabledCalled_) deliverDisable(c.get());
  for (GameObject* o : sub)
    for (auto& c : o->components_)
      if (c->alive()) {
        // A component that never awoke gets no onDestroy, though the systems are told of it all
        // the same.
        if (c->awoken_) c->onDestroy();
        for (System* s : systemOrder_) s->onComponentDestroyed(c.get());
      }
  for (GameObject* o : sub) {
    for (System* s : systemOrder_) s->onObjectDestroyed(o);
    for (auto& c : o->components_) c->markDead();
    o->markDead();
  }
  // Only the top needs unlinking from its parent; links within the subtree go with it.
  if (Transform* p = obj->transform_.parent_) {
    auto& v = p->children_;
    v.erase(std::remove(v.begin(), v.end(), &obj->transform_), v.end());
    obj->transform_.parent_ = nullptr;
  }
  // Sorted for the binary search below, so a large subtree doesn't cost a full scan for each
  // object in the world. Erasing keeps the survivors in creation order, which the find functions
  // rely on.
  std::vector<GameObject*> dead(sub.begin(), sub.end());
  std::sort(dead.begin(), dead.end());
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                [&](const std::unique_ptr<GameObject>& o) {
                                  return std::binary_search(dead.begin(), dead.end(), o.get());
                                }),
                 objects_.end());
}

void World::flushDestroys() {
  // Repeats until both queues are empty, because onDisable and onDestroy may queue more.
  while (!pendingComponentDestroy_.empty() || !pendingDestroy_.empty()) {
    // The queue is moved out first, so requests made by the callbacks land in a fresh list and not
    // in the one being walked.
    auto comps = std::move(pendingComponentDestroy_);
    pendingComponentDestroy_.clear();
    for (Component* c : comps) {
      // The component may have gone with its object already.
      bool found = false;
      // Compares addresses only; the queued pointer may dangle, so it must not be dereferenced
      // before it has been found.
      for (auto& o : objects_)
        for (auto& cc : o->components_)
          if (cc.get() == c) found = true;
      if (!found || !c->alive()) continue;
      if (c->enabledCalled_) deliverDisable(c);
      if (c->awoken_) c->onDestroy();
      for (System* s : systemOrder_) s->onComponentDestroyed(c);
      c->markDead();
      auto& v = c->owner_->components_;
      // Erasing the owning pointer frees the component, so c can't be used after this.
      v.erase(std::remove_if(v.begin(), v.end(), [c](auto& p) { return p.get() == c; }), v.end());
    }
    auto objs = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (GameObject* o : objs) {
      bool found = false;
      for (auto& p : objects_)
        if (p.get() == o) { found = true; break; }
      if (found) reallyDestroy(o);
    }
  }
}

// The first match in creation order wins. Objects queued for destruction are already hidden, and
// inactive ones are left to findIncludingInactive.
GameObject* World::find(const std::string& name) const {
  for (auto& o : objects_)
    if (o->alive() && !o->destroyQueued_ && o->name_ == name && o->activeInHierarchy()) return o.get();
  return nullptr;
}
GameObject* World::findIncludingInactive(const std::string& name) const {
  for (auto& o : objects_)
    if (o->alive() && !o->destroyQueued_ && o->name_ == name) return o.get();
  return nullptr;
}
// Inactive objects match too, unlike in find.
GameObject* World::findByPath(const std::string& path) const {
  for (auto& o : objects_)
    if (o->alive() && !o->destroyQueued_ && o->transform_.path() == path) return o.get();
  return nullptr;
}
GameObject* World::findWithTag(const std::string& tag) const {
  for (auto& o : objects_)
    if (o->alive() && !o->destroyQueued_ && o->tag_ == tag && o->activeInHierarchy()) return o.get();
  return nullptr;
}
std::vector<GameObject*> World::findAllWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (o->alive() && !o->destroyQueued_ && o->tag_ == tag && o->activeInHierarchy())
      out.push_back(o.get());
  return out;
}
Component* World::findComponentByType(const std::string& typeName) const {
  for (auto& o : objects_)
    if (o->alive() && !o->destroyQueued_ && o->activeInHierarchy())
      if (Component* c = o->getComponentByName(typeName)) return c;
  // fall back to inactive objects so that scripts can reach dormant panels
  for (auto& o : objects_)
    if (o->alive() && !o->destroyQueued_)
      if (Component* c = o->getComponentByName(typeName)) return c;
  return nullptr;
}
// Includes inactive objects and those queued for destruction but not yet destroyed.
std::vector<GameObject*> World::allObjects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (auto& o : objects_)
    if (o->alive()) out.push_back(o.get());
  return out;
}
std::vector<GameObject*> World::roots() const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (o->alive() && !o->transform_.parent_) out.push_back(o.get());
  return out;
}

// ---------------------------------------------------------------- lifecycle

void World::deliverEnable(Component* c) {
  // Awake comes once in a component's life, even if the component is disabled; only onEnable
  // depends on enabled_.
  if (!c->awoken_) {
    c->awoken_ = true;
    c->awake();
  }
  // Checked after awake, which may have disabled the component, deactivated its object or already
  // caused onEnable. The enabledCalled_ flag keeps enable and disable calls strictly paired.
  if (c->alive() && c->enabled_ && !c->enabledCalled_ && c->owner_->activeInHierarchy()) {
    c->enabledCalled_ = true;
    c->onEnable();
  }
}
void World::deliverDisable(Component* c) {
  // Cleared before the callback, so a further change made inside onDisable doesn't deliver a
  // second disable.
  c->enabledCalled_ = false;
  c->onDisable();
  // Walked by index, so a system added by one of these handlers doesn't upset the loop.
  for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->onComponentDisabled(c);
}

// Lends out reusable lists, one set per nesting level, because an awake may activate another
// object and so start a wake within a wake. Each Scratch is held by pointer, so an outer lease
// stays valid when scratch_ grows. Every lease must be matched by releaseScratch, innermost first.
World::Scratch& World::leaseScratch() {
  if (size_t(scratchDepth_) >= scratch_.size()) scratch_.push_back(std::make_unique<Scratch>());
  Scratch& sc = *scratch_[size_t(scratchDepth_++)];
  sc.objects.clear();
  sc.components.clear();
  return sc;
}

void World::wake(GameObject* root) {
  Scratch& sc = leaseScratch();
  collectSubtree(root, sc.objects);
  for (GameObject* o : sc.objects) {
    // Asked again for each object in turn, since an earlier awake may have switched this one off.
    if (!o->alive() || !o->activeInHierarchy()) continue;
    // Copy: awake may add components to the same object.
    sc.components.clear();
    for (auto& c : o->components_) sc.components.push_back(c.get());
    for (Component* c : sc.components)
      if (c->alive()) deliverEnable(c);
  }
  releaseScratch();
}

void World::onComponentAdded(Component* c) {
  if (building_) return;
  if (c->owner_->activeInHierarchy()) deliverEnable(c);
}

// wasActive is the object's state in the hierarchy before the change. Activating a child under an
// inactive parent gives false before and after, so nothing is delivered.
void World::onActivationChanged(GameObject* obj, bool wasActive) {
  if (building_) return;
  bool now = obj->activeInHierarchy();
  if (now == wasActive) return;
  if (now) {
    wake(obj);
  } else {
    Scratch& sc = leaseScratch();
    collectSubtree(obj, sc.objects);
    for (GameObject* o : sc.objects)
      for (auto& c : o->components_)
        if (c->alive() && c->enabledCalled_) deliverDisable(c.get());
    releaseScratch();
  }
}

void World::onComponentEnabledChanged(Component* c) {
  if (building_ || !c->owner_->activeInHierarchy()) return;
  if (c->enabled_) deliverEnable(c);
  else if (c->enabledCalled_) deliverDisable(c);
}

template <class F>
void World::forEachLive(F&& f) {
  // Snapshot with alive tokens: components created during the walk wait for the next
  // one, destroyed ones are skipped.
  std::vector<std::pair<Component*, std::weak_ptr<bool>>> snap;
  snap.reserve(objects_.size() * 2);
  for (auto& o : objects_) {
    if (!o->alive() || o->destroyQueued_) continue;
    for (auto& c : o->components_) snap.emplace_back(c.get(), c->token());
  }
  // The token is tested before the component is touched, as c may be freed by now. The other
  // conditions are read at the component's turn, so one disabled earlier in the same walk is
  // skipped.
  for (auto& [c, tok] : snap) {
    auto a = tok.lock();
    if (!a || !*a) continue;
    if (c->destroyQueued_ || !c->enabled_ || !c->owner_->activeInHierarchy()) continue;
    f(c);
  }
}

void World::runStarts() {
  forEachLive([](Component* c) {
    if (!c->started_) {
      // Set before the call, so start can't run twice. The walks below skip components without it:
      // one created after runStarts gets no update until a later runStarts has reached it.
      c->started_ = true;
      c->start();
    }
  });
}
void World::runUpdate() {
  forEachLive([](Component* c) {
    if (c->started_) c->update();
  });
}
void World::runLateUpdate() {
  forEachLive([](Component* c) {
    if (c->started_) c->lateUpdate();
  });
}
void World::runFixedUpdate() {
  forEachLive([](Component* c) {
    if (c->started_) c->fixedUpdate();
  });
}
void World::runPostRender() {
  forEachLive([](Component* c) {
    if (c->started_) c->onPostRender();
  });
}

// ---------------------------------------------------------------- scenes

void World::registerScene(const std::string& name, int buildIndex, std::function<void(World&)> build,
                          std::function<ScenePreload(World&)> preload) {
  // Registering a name again replaces the earlier entry.
  scenes_[name] = SceneInfo{name, buildIndex, std::move(build), std::move(preload)};
}

// ---------------------------------------------------------------- preloads

namespace detail {

// One scene's preload: its background jobs on a few worker threads, its main-thread steps
// taken in order once every job is done.
struct PreloadRun {
  ScenePreload work;
  // The two counters shared with the workers are atomic; stepsDone and waitsDone are plain because
  // only the thread calling step changes them.
  std::atomic<size_t> nextJob{0};
  std::atomic<size_t> jobsDone{0};
  std::vector<std::thread> workers;
  size_t stepsDone = 0;
  size_t waitsDone = 0;

  explicit PreloadRun(ScenePreload w) : work(std::move(w)) {
    // A few workers: the frames keep the main thread, the sound bank may hold another.
    size_t n = std::min<size_t>({work.background.size(), size_t(std::max(1u, std::thread::hardware_concurrency())), 4});
    for (size_t i = 0; i < n; ++i)
      workers.emplace_back([this] {
        // fetch_add hands each index to exactly one worker. The counter runs past the end once the
        // jobs are out, which simply ends the loops. A job must not let an exception escape, as
        // that would end the program.
        for (size_t j; (j = nextJob.fetch_add(1)) < work.background.size();) {
          work.background[j]();
          jobsDone.fetch_add(1);
        }
      });
  }
  ~PreloadRun() {
    // A load abandoned halfway (the world goes) still waits for its workers.
    nextJob.store(work.background.size());
    for (auto& t : workers) t.join();
  }
  size_t total() const { return work.background.size() + work.mainSteps.size() + work.waits.size(); }
  bool finished() const {
    return jobsDone.load() == work.background.size() && stepsDone == work.mainSteps.size() &&
           waitsDone == work.waits.size();
  }
  float fraction() const {
    size_t t = total();
    // With 4 jobs, 5 steps and 1 wait, all jobs and one step done give 5 / 10 = 0.5. No work at
    // all counts as complete.
    return t == 0 ? 1.f : float(jobsDone.load() + stepsDone + waitsDone) / float(t);
  }
  // The main thread's share of this frame; true when it took a step.
  bool step(double budgetMs, bool waitForJobs) {
    while (waitsDone < work.waits.size() && work.waits[waitsDone]()) ++waitsDone;
    while (waitForJobs && jobsDone.load() != work.background.size())
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    // Main steps may use what the jobs produced, so none runs before the last job is counted.
    if (jobsDone.load() != work.background.size() || stepsDone == work.mainSteps.size()) return false;
    auto start = std::chrono::steady_clock::now();
    // The budget is checked after a step, so at least one is taken even with a budget of 0, and a
    // long step can overrun it.
    do {
      work.mainSteps[stepsDone++]();
    } while (stepsDone < work.mainSteps.size() &&
             std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() < budgetMs);
    return true;
  }
};

}  // namespace detail
bool World::hasScene(const std::string& name) const { return scenes_.count(name) > 0; }
const SceneInfo* World::sceneByIndex(int idx) const {
  for (auto& [n, s] : scenes_)
    if (s.buildIndex == idx) return &s;
  return nullptr;
}
std::vector<std::string> World::loadedScenes() const { return loaded_; }

void World::dontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  GameObject* root = obj;
  while (root->transform_.parent_) root = root->transform_.parent_->gameObject();
  std::vector<GameObject*> sub;
  collectSubtree(root, sub);
  // The children are marked as well, though unloading looks only at roots, so that objects created
  // under them later inherit the mark.
  for (GameObject* o : sub) o->sceneId_ = -1;
}

void World::unloadAllScenes() {
  // Collected first, since reallyDestroy erases from objects_. Only roots are examined: a child
  // goes or stays with its root, whatever its own scene id.
  std::vector<GameObject*> doomed;
  for (auto& o : objects_)
    if (o->alive() && o->sceneId_ != -1 && !o->transform_.parent_) doomed.push_back(o.get());
  for (GameObject* o : doomed) reallyDestroy(o);
  loaded_.clear();
}

void World::buildScene(const SceneInfo& s) {
  unloadAllScenes();
  currentSceneId_ = nextSceneId_++;
  activeScene_ = s.name;
  loaded_.push_back(s.name);
  // Objects are appended, so everything from this index on was made by the builder.
  size_t first = objects_.size();
  building_ = true;
  s.build(*this);
  building_ = false;
  // Wake in creation order, roots first (each root wakes its subtree).
  std::vector<GameObject*> rootsNow;
  for (size_t i = first; i < objects_.size(); ++i)
    if (!objects_[i]->transform_.parent_) rootsNow.push_back(objects_[i].get());
  // Waking one root may destroy another, so each is checked through its token before its pointer
  // is used.
  std::vector<std::weak_ptr<bool>> toks;
  for (GameObject* r : rootsNow) toks.push_back(r->token());
  for (size_t i = 0; i < rootsNow.size(); ++i) {
    auto a = toks[i].lock();
    if (a && *a && rootsNow[i]->activeInHierarchy()) wake(rootsNow[i]);
  }
}

// Objects made by build get no awake or onEnable here. The earlier flag is restored, not cleared,
// so this can be used inside another build.
void World::buildUnwoken(const std::function<void(World&)>& build) {
  bool was = building_;
  building_ = true;
  build(*this);
  building_ = was;
}

// True means the request was accepted. During a frame the load is only noted, so the objects now
// running aren't destroyed beneath their own callbacks; a second request before it is served
// replaces the first.
bool World::loadScene(const std::string& name) {
  auto it = scenes_.find(name);
  if (it == scenes_.end()) {
    Log::write("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
    return false;
  }
  if (inFrame_) {
    pendingLoad_ = name;
    return true;
  }
  SceneInfo s = it->second;  // the builder may register scenes
  buildScene(s);
  return true;
}
bool World::loadScene(int buildIndex) {
  const SceneInfo* s = sceneByIndex(buildIndex);
  if (!s) {
    Log::write("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
    return false;
  }
  return loadScene(s->name);
}

// An unknown name gives an operation already done and marked failed, so a caller waiting on isDone
// doesn't wait for ever. With a preload, its jobs start on the workers before this returns;
// otherwise the load just counts down asyncFrames_.
std::shared_ptr<AsyncLoad> World::loadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncLoad>();
  op->scene = name;
  if (!hasScene(name)) {
    Log::write("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
    op->failed = true;
    op->isDone = true;
    return op;
  }
  const SceneInfo& info = scenes_.at(name);
  if (info.preload) op->run = std::make_shared<detail::PreloadRun>(info.preload(*this));
  else op->framesLeft = asyncFrames_;
  asyncLoads_.push_back(op);
  return op;
}
std::shared_ptr<AsyncLoad> World::loadSceneAsync(int buildIndex) {
  const SceneInfo* s = sceneByIndex(buildIndex);
  // An unknown index is passed on as a name such as "#7", so the overload above logs and reports
  // the failure.
  return loadSceneAsync(s ? s->name : "#" + std::to_string(buildIndex));
}

void World::advanceAsyncLoads() {
  if (!pendingLoad_.empty()) {
    std::string n = std::move(pendingLoad_);
    pendingLoad_.clear();
    bool was = inFrame_;
    // Lowered for the call, or loadScene would merely queue the same request again.
    inFrame_ = false;
    loadScene(n);
    inFrame_ = was;
  }
  if (asyncLoads_.empty()) return;
  // A copy, because a builder or awake may start another load while this loop runs; that one is
  // first advanced in the next call. It also keeps op alive after its removal from asyncLoads_.
  auto ops = asyncLoads_;
  for (auto& op : ops) {
    if (op->run) {
      bool stepped = op->run->step(preloadBudgetMs_, preloadWaitsForJobs_);
      op->progress = 0.9f * op->run->fraction();
      // The scene comes up in a frame of its own, not on top of the last steps' uploads.
      if (!op->run->finished() || stepped) continue;
    } else if (op->framesLeft > 0) {
      --op->framesLeft;
      // With asyncFrames_ at 3 and 2 left, this is 0.9 * (1 - 2/3) = 0.3. Progress stops at 0.9
      // until the scene is activated; the last tenth stands for the activation itself.
      op->progress = 0.9f * (1.0f - float(op->framesLeft) / float(std::max(1, asyncFrames_)));
    }
    // While allowSceneActivation is false the operation stays listed and is looked at again in
    // each call.
    if (op->framesLeft == 0 && op->allowSceneActivation && !op->isDone) {
      asyncLoads_.erase(std::remove(asyncLoads_.begin(), asyncLoads_.end(), op), asyncLoads_.end());
      bool was = inFrame_;
      inFrame_ = false;
      loadScene(op->scene);
      inFrame_ = was;
      op->run.reset();
      op->progress = 1.0f;
      // Set last, so whoever sees isDone finds the scene built and woken.
      op->isDone = true;
    }
  }
}

}  // namespace mw
