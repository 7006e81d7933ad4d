// One thread that does slow file work (encoding, writing) in the order it was asked,
// so the main thread never waits for the disk: the disk cache's entries, gallery
// pictures and the share attachment. It starts with the first job; flush() waits until
// every job asked so far is done; the destructor finishes the queue, then stops.
// When the queue runs dry the thread hands its freed memory back to the system.
#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace mw {

class BackgroundWriter {
 public:
  BackgroundWriter() = default;
  ~BackgroundWriter();
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;

  void post(std::function<void()> job);
  void flush();
  // flush(), then the thread ends (a later post starts it again).
  void stop();
  // Jobs queued or running.
  bool busy();

 private:
  void run();
  std::mutex m_;
  std::condition_variable wake_, idle_;
  std::deque<std::function<void()>> queue_;
  bool running_ = false, stopping_ = false;
  std::thread thread_;
};

}  // namespace mw
