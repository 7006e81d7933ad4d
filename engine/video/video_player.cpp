/*
 * Keeps one decoded picture waiting and swaps it into the texture once the clock reaches its time.
 * Prepare opens the clip and decodes the first picture; Play prepares if needed and lets update
 * run. After each swap update calls decodeAhead, which also deals with looping, the end and
 * errors. Stop closes the clip, so the next Play starts afresh.
 */
#include "engine/video/video_player.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace mw {

void VideoPlayer::awake() {
  if (playOnAwake) Play();
}

void VideoPlayer::fail(const std::string& why) {
  Log::write("Video '" + url + "' cannot be played: " + why);
  clip_.close();
  prepared_ = playing_ = hasNext_ = false;
}

bool VideoPlayer::decodeAhead() {
  std::string error;
  VideoClip::Next n = clip_.next(next_, nextTime_, error);
  if (n == VideoClip::Next::End && isLooping && shown_ > 0) {
    // Once more from the start, the new pass one picture after the last one.
    loopStart_ = lastTime_ + 1.0 / std::max(1.0, clip_.frameRate());
    if (!clip_.open(url, error)) n = VideoClip::Next::Error;
    else n = clip_.next(next_, nextTime_, error);
  }
  // Moves the stream's time onto the player's clock: at 25 pictures a second with the last at
  // 3.96, loopStart_ is 4.0 and the new pass's picture at 0.04 falls due at 4.04.
  if (n == VideoClip::Next::Frame) nextTime_ += loopStart_;
  switch (n) {
    case VideoClip::Next::Frame: hasNext_ = true; return true;
    case VideoClip::Next::End: ended_ = true; return false;
    case VideoClip::Next::Error:
      // Pictures already shown stay; the clip ends here.
      if (shown_ == 0) fail(error);
      else Log::write("Video '" + url + "' stops early: " + error);
      ended_ = true;
      return false;
  }
  return false;
}

bool VideoPlayer::Prepare() {
  if (prepared_) return true;
  if (url.empty()) return fail("no clip given"), false;
  std::string error;
  if (!clip_.open(url, error)) return fail(error), false;
  clock_ = 0;
  shown_ = 0;
  loopStart_ = 0;
  ended_ = false;
  if (!decodeAhead()) {
    // On an error decodeAhead has already logged and closed the clip; still open means the stream
    // ended without a picture.
    if (clip_.isOpen()) fail("no picture in it");
    return false;
  }
  texture = Texture::fromImage(next_);
  texture->name = "video";
  texture->clampUv = true;
  prepared_ = true;
  return true;
}

void VideoPlayer::Play() {
  if (!Prepare()) return;
  playing_ = true;
}

void VideoPlayer::Stop() {
  playing_ = false;
  clip_.close();
  prepared_ = hasNext_ = false;
}

void VideoPlayer::update() {
  if (!playing_) return;
  // The first picture shows on the first frame; from then the clock runs.
  if (shown_ > 0) clock_ += double(world().time().deltaTime);
  bool changed = false;
  // A long step can pass several pictures: with the clock at 0.1, those at 0.04 and 0.08 are taken
  // and 0.12 waits.
  while (hasNext_ && nextTime_ <= clock_ + 1e-6) {
    std::swap(texture->pixels().rgba, next_.rgba);
    // Kept before decodeAhead overwrites nextTime_; the next pass and the clip's end are timed
    // from it.
    lastTime_ = nextTime_;
    ++shown_;
    hasNext_ = false;
    changed = true;
    if (!decodeAhead()) break;
  }
  if (changed) texture->markDirty();
  // The last picture stays for one picture's time, then the clip is over.
  if (!hasNext_ && ended_ && clock_ >= lastTime_ + 1.0 / std::max(1.0, clip_.frameRate()) - 1e-6) playing_ = false;
}

void VideoPlayer::describe(Describer& d) {
  d.field("url", url).field("playOnAwake", playOnAwake).field("isLooping", isLooping);
  d.readOnly("isPrepared", [this] { return Json(prepared_); });
  d.readOnly("isPlaying", [this] { return Json(playing_); });
  d.readOnly("frame", [this] { return Json(shown_); });
  d.readOnly("time", [this] { return Json(clock_); });
  d.op("Play", this, &VideoPlayer::Play);
  d.op("Stop", this, &VideoPlayer::Stop);
}

}  // namespace mw
