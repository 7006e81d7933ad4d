#include "platform/background_writer.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace mw {

BackgroundWriter::~BackgroundWriter() { stop(); }

void BackgroundWriter::post(std::function<void()> job) {
  if (!job) return;
  {
    std::lock_guard<std::mutex> g(m_);
    queue_.push_back(std::move(job));
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  }
  wake_.notify_one();
}

void BackgroundWriter::flush() {
  std::unique_lock<std::mutex> l(m_);
  if (!thread_.joinable()) return;
  idle_.wait(l, [&] { return queue_.empty() && !running_; });
}

bool BackgroundWriter::busy() {
  std::lock_guard<std::mutex> g(m_);
  return !queue_.empty() || running_;
}

void BackgroundWriter::stop() {
  {
    std::lock_guard<std::mutex> g(m_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
  std::lock_guard<std::mutex> g(m_);
  stopping_ = false;
}

void BackgroundWriter::run() {
  std::unique_lock<std::mutex> l(m_);
  for (;;) {
    wake_.wait(l, [&] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) break;  // stopping, and nothing is left to do
    std::function<void()> job = std::move(queue_.front());
    queue_.pop_front();
    running_ = true;
    l.unlock();
    job();
    job = nullptr;  // what the job held goes before the thread sleeps
    l.lock();
    running_ = false;
    if (queue_.empty()) {
      // The jobs' buffers go back to the system, not just to this thread's heap.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)  // the sanitizers bring their own allocator
      malloc_trim(0);
#endif
      idle_.notify_all();
    }
  }
  idle_.notify_all();
}

}  // namespace mw
