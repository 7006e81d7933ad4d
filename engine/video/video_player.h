// Plays a video clip into a texture at the clip's own rate: prepared (opened, first
// picture decoded) when it wakes, then each frame's time step moves its clock and the
// pictures whose time has come are decoded and the latest one shown. A clip that cannot
// be opened or read leaves it unprepared and not playing, with one log line.
#pragma once
#include <memory>
#include <string>

#include "engine/core/describe.h"
#include "engine/core/object.h"
#include "engine/render/texture.h"
#include "engine/video/video_clip.h"

namespace mw {

class VideoPlayer : public Component {
  MW_COMPONENT(VideoPlayer)
 public:
  // The clip's file; empty: nothing to play.
  std::string url;
  bool playOnAwake = true;
  // Starts again from the first picture at the end, for ever.
  bool isLooping = false;
  // The picture the clip plays into (made when the clip is prepared, at its size).
  std::shared_ptr<Texture> texture;

  bool isPrepared() const { return prepared_; }
  bool isPlaying() const { return playing_; }
  double time() const { return clock_; }
  long frame() const { return shown_; }
  int width() const { return clip_.width(); }
  int height() const { return clip_.height(); }
  double frameRate() const { return clip_.frameRate(); }

  bool Prepare();
  void Play();
  void Stop();

  void awake() override;
  void update() override;
  void describe(Describer& d) override;

 private:
  void fail(const std::string& why);
  bool decodeAhead();
  VideoClip clip_;
  Image next_;
  double nextTime_ = 0, lastTime_ = 0;
  double loopStart_ = 0;  // clock time at which the current pass of the clip began
  bool hasNext_ = false, ended_ = false;
  bool prepared_ = false, playing_ = false;
  double clock_ = 0;
  long shown_ = 0;
};

}  // namespace mw
