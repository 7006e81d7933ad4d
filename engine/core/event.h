// An event: an ordered list of listeners that invoke() calls one after the other.
// Scene builders add listeners with a label so the state dump can list who listens.
// A listener may add listeners or clear the event while it runs: the running call goes
// through the list as it was when invoke() began; additions run from the next call.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace mw {

template <class... Args>
class EventOf {
 public:
  using Listener = std::function<void(Args...)>;

  void add(Listener fn, std::string label = {}) {
    if (!fn) return;
    auto e = std::make_shared<Entry>();
    e->fn = std::move(fn);
    e->label = std::move(label);
    list_.push_back(std::move(e));
  }
  void removeAll() { list_.clear(); }
  // Removes the listeners carrying this label; returns how many.
  int remove(const std::string& label) {
    int n = 0;
    for (auto it = list_.begin(); it != list_.end();)
      if ((*it)->label == label) {
        it = list_.erase(it);
        ++n;
      } else {
        ++it;
      }
    return n;
  }
  void invoke(Args... args) const {
    // Shared entries: a listener that clears the event does not free the one running.
    auto snapshot = list_;
    for (auto& e : snapshot) e->fn(args...);
  }
  void operator()(Args... args) const { invoke(args...); }
  int count() const { return int(list_.size()); }
  bool empty() const { return list_.empty(); }
  // The labels in call order ("" for unlabelled listeners).
  std::vector<std::string> listenerNames() const {
    std::vector<std::string> out;
    out.reserve(list_.size());
    for (auto& e : list_) out.push_back(e->label);
    return out;
  }

 private:
  struct Entry {
    Listener fn;
    std::string label;
  };
  std::vector<std::shared_ptr<Entry>> list_;
};

using Event = EventOf<>;

}  // namespace mw
