// The photo's read-back, on the scene camera that draws last before the interface. The
// capture routine asks for a picture (getCapture, frame 2); the camera's post-draw
// callback skips two frames, then asks the engine for the drawn frame, keeps it as
// `tex` and saves it to the gallery.
#pragma once
#include <memory>
#include <string>

#include "engine/core/describe.h"
#include "platform/gallery.h"

namespace mw {

class Camera;
class Texture;

class CameraUIManager : public Component {
  MW_COMPONENT(CameraUIManager)
 public:
  static constexpr const char* kAlbum = "Tobrik Mugwrinkle";

  Ref<Camera> cam;            // the camera whose drawn frame is read
  Ref<Camera> camBackground;  // the background camera behind it
  bool getCapture = false;    // a capture is asked for; cleared once the picture is read
  int frame = 0;              // post-draw callbacks still to skip
  std::shared_ptr<Texture> tex;  // the last photo (the one before it is let go)

  // The gallery save of the last photo (null before the first).
  PictureJobPtr saved;

  void awake() override;
  void onPostRender() override;
  void describe(Describer& d) override;

  // The frame the last post-draw callback came in (-1: none yet).
  long lastCallbackFrame() const { return callbackFrame_; }
  // Reads this frame for a capture whose callback never came.
  void readFromRoutine();

  // "Screenshot_1080x1920_2026-03-05_14-07-09.png"
  static std::string galleryFileName(int width, int height, const std::tm& t);

 private:
  void read();
  std::shared_ptr<Texture> rt;  // never set: the read comes from the screen
  int width = 0, height = 0;
  long callbackFrame_ = -1;
  bool reading_ = false;  // a read is asked for and not yet served
};

}  // namespace mw
