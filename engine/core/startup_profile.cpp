/*
 * Collects how long named startup steps take. A StartupStep reads the clock when its scope opens
 * and closes, links to the step around it on the same thread, and hands its own share to add(),
 * which sums by name in one table behind a mutex. steps() copies that table in print order and
 * report() turns the copy into text.
 */
#include "engine/core/startup_profile.h"

#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

namespace mw {

namespace {
using Clock = std::chrono::steady_clock;
const Clock::time_point gStart = Clock::now();

// Made on first use, like the table, so that steps timed during static initialisation find both
// ready.
std::mutex& lock() {
  static std::mutex m;
  return m;
}
std::vector<StartupProfile::Step>& table() {
  static std::vector<StartupProfile::Step> t;
  return t;
}
// Until markMainThread() is called, the thread that first asks counts as the main one.
std::thread::id& mainThread() {
  static std::thread::id id = std::this_thread::get_id();
  return id;
}
// One chain of open steps per thread, so work on another thread is not subtracted from a step
// here.
thread_local StartupStep* tInnermost = nullptr;

const char* const kOrder[] = {StartupProfile::kPlatform, StartupProfile::kFonts, StartupProfile::kArt,
                              StartupProfile::kSound,    StartupProfile::kScene, StartupProfile::kFirstFrame};
}  // namespace

double StartupProfile::sinceStart() {
  return std::chrono::duration<double, std::milli>(Clock::now() - gStart).count();
}

void StartupProfile::markMainThread() { mainThread() = std::this_thread::get_id(); }
bool StartupProfile::onMainThread() { return mainThread() == std::this_thread::get_id(); }

void StartupProfile::add(const std::string& step, double ms, bool main) {
  std::lock_guard<std::mutex> g(lock());
  auto& t = table();
  Step* s = nullptr;
  for (Step& e : t)
    if (e.name == step) s = &e;
  if (!s) {
    t.push_back(Step{step, 0, 0, 0});
    s = &t.back();
  }
  (main ? s->ms : s->aside) += ms;
  s->count++;
}

std::vector<StartupProfile::Step> StartupProfile::steps() {
  std::lock_guard<std::mutex> g(lock());
  std::vector<Step> out;
  for (const char* n : kOrder) {  // every one of these, 0 when it did not run
    out.push_back(Step{n, 0, 0, 0});
    for (const Step& s : table())
      if (s.name == n) out.back() = s;
  }
  for (const Step& s : table()) {
    bool known = false;
    for (const char* n : kOrder) known = known || s.name == n;
    if (!known) out.push_back(s);
  }
  return out;
}

void StartupProfile::clear() {
  std::lock_guard<std::mutex> g(lock());
  table().clear();
}

// steps() takes the lock itself, so it must not be held here. Only main-thread time enters the
// sum: with a total of 900 ms and steps adding up to 850, "other" shows 50.
std::string StartupProfile::report(double totalMs) {
  std::string out;
  char line[160];
  double sum = 0;
  for (const Step& s : steps()) {
    sum += s.ms;
    std::snprintf(line, sizeof line, "startup: %-22s %8.1f ms", s.name.c_str(), s.ms);
    out += line;
    if (s.aside > 0) {
      std::snprintf(line, sizeof line, "  (+%.1f ms on other threads)", s.aside);
      out += line;
    }
    out += "\n";
  }
  std::snprintf(line, sizeof line, "startup: %-22s %8.1f ms\n", "other", totalMs - sum > 0 ? totalMs - sum : 0.0);
  out += line;
  std::snprintf(line, sizeof line, "startup: %-22s %8.1f ms\n", "to first frame", totalMs);
  out += line;
  return out;
}

// Only the pointer to the name is kept, so the text must outlive the step.
StartupStep::StartupStep(const char* name) : name_(name), start_(StartupProfile::sinceStart()), outer_(tInnermost) {
  tInnermost = this;
}

StartupStep::~StartupStep() {
  double elapsed = StartupProfile::sinceStart() - start_;
  tInnermost = outer_;
  // The outer step gets the full elapsed time, nested steps included. If a 100 ms step holds one
  // of 30, which holds one of 10, they record 70, 20 and 10.
  if (outer_) outer_->inner_ += elapsed;
  StartupProfile::add(name_, elapsed - inner_, StartupProfile::onMainThread());
}

}  // namespace mw
