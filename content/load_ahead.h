// What a scene's background load makes before the scene is built: the heavy, pure pieces
// its builder asks for (meshes, the pictures the art cache has not got yet). They are
// found by building the scene once ahead, into a world of its own, while a LoadAhead
// stands: nothing heavy is made then, each piece is only listed as a job of the load
// (made on a worker thread, then handed over and uploaded on the main thread, one a step)
// and an empty stand-in goes to the builder. The scene's own build afterwards takes the
// pieces ready-made; a build with no load before it makes them on the spot.
#pragma once
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/core/mesh.h"
#include "engine/render/image.h"

namespace mw {

class World;
struct ScenePreload;

// Main thread only; one at a time.
class LoadAhead {
 public:
  LoadAhead(World& target, ScenePreload& into);
  ~LoadAhead();
  LoadAhead(const LoadAhead&) = delete;
  LoadAhead& operator=(const LoadAhead&) = delete;
  static LoadAhead* active();
  // True the first time `key` is asked during this look-ahead (a piece asked for twice
  // is made once).
  bool firstAsk(const std::string& key);
  World& target;       // the world the load is for (its renderer gets the uploads)
  ScenePreload& into;  // the load's jobs and steps

 private:
  std::set<std::string> asked_;
};

// Builds a scene ahead into a scratch world (no platform, nothing woken, gone on return)
// with a LoadAhead standing, so that `into` gets the jobs and steps of everything heavy
// the build asks for.
void lookAhead(World& target, ScenePreload& into, const std::function<void(World&)>& build);

// A mesh the builder makes with `make` (which must own what it uses: it may run later on
// a worker thread): ready-made when a load made it under `key`, an empty stand-in while a
// look-ahead lists it, else made now.
MeshPtr preparedMesh(const std::string& key, std::function<Mesh()> make);
// The same for a picture the builder keeps to itself (not shared through the art cache).
Image preparedImage(const std::string& key, std::function<Image()> make);
// How many ready-made pieces wait to be taken, and how many builds have made on the spot
// so far in this process (tests).
size_t preparedCount();
size_t preparedMadeOnTheSpot();
void clearPrepared();

}  // namespace mw
