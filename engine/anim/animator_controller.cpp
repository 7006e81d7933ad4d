/*
 * Builds the data of an animation state machine, finds its parts by name and works out how a blend
 * tree divides weight among its children. The builder functions only append, without checking
 * names, so a transition can be declared before its target state or its parameters exist. Those
 * links stay plain strings until validate looks them up, which makes sense once building is
 * finished.
 */
#include "engine/anim/animator_controller.h"

#include <algorithm>

namespace mw {

BlendTree& BlendTree::add(Motion m, float threshold) {
  // The threshold doubles as an x coordinate, so the child also has a place on the x axis if the
  // tree's type is Freeform2D.
  children.push_back({std::move(m), threshold, Vec2(threshold, 0)});
  return *this;
}
BlendTree& BlendTree::add(Motion m, Vec2 position) {
  children.push_back({std::move(m), 0, position});
  return *this;
}

void BlendTree::weights(float x, float y, std::vector<float>& w) const {
  size_t n = children.size();
  // Resets whatever the caller's buffer held, since the branches below write only the nonzero
  // entries or add to them.
  w.assign(n, 0.f);
  if (n == 0) return;
  if (n == 1) {
    w[0] = 1;
    return;
  }
  if (type == Simple1D) {
    // Children in threshold order; the parameter's neighbours share the weight.
    std::vector<size_t> ord(n);
    for (size_t i = 0; i < n; ++i) ord[i] = i;
    // Sorts indices rather than children, so w keeps the order of children. Stability keeps equal
    // thresholds in the order they were added.
    std::stable_sort(ord.begin(), ord.end(),
                     [&](size_t a, size_t b) { return children[a].threshold < children[b].threshold; });
    // Written as a negated comparison so that a NaN parameter also ends here, on the lowest child.
    if (!(x > children[ord.front()].threshold)) {
      w[ord.front()] = 1;
      return;
    }
    if (x >= children[ord.back()].threshold) {
      w[ord.back()] = 1;
      return;
    }
    for (size_t k = 0; k + 1 < n; ++k) {
      float t0 = children[ord[k]].threshold, t1 = children[ord[k + 1]].threshold;
      if (x >= t0 && x <= t1) {
        // With thresholds 0, 2 and 6 and x = 3, the pair 2 and 6 matches: s = 1/4, giving weights
        // 0, 0.75 and 0.25.
        float s = t1 > t0 ? (x - t0) / (t1 - t0) : 0;
        w[ord[k]] = 1 - s;
        w[ord[k + 1]] += s;
        return;
      }
    }
    return;
  }
  // Gradient band interpolation: each child's influence falls off linearly towards
  // every other child; the smallest of these bounds is its raw weight.
  Vec2 p(x, y);
  float sum = 0;
  for (size_t i = 0; i < n; ++i) {
    float wi = 1;
    Vec2 pi = children[i].position;
    for (size_t j = 0; j < n && wi > 0; ++j) {
      if (j == i) continue;
      Vec2 d = children[j].position - pi;
      float l2 = glm::dot(d, d);
      // Children at the same position put no bound on each other; this avoids dividing by zero and
      // leaves them equal shares.
      if (l2 <= 1e-12f) continue;
      wi = std::min(wi, clampf(1 - glm::dot(p - pi, d) / l2, 0, 1));
    }
    w[i] = wi;
    sum += wi;
  }
  if (sum > 0) {
    // Raw weights can sum to more than 1: children at (0,0), (1,0) and (0,1) with p = (0.5,0.5)
    // each get 0.5, so each ends at 1/3.
    for (float& v : w) v /= sum;
  } else {  // cannot happen for distinct points; fall back to the nearest child
    size_t best = 0;
    for (size_t i = 1; i < n; ++i)
      if (glm::length(p - children[i].position) < glm::length(p - children[best].position)) best = i;
    w[best] = 1;
  }
}

AnimatorTransition& AnimatorTransition::when(const std::string& p, AnimatorCondition::Mode m, float th) {
  conditions.push_back({m, p, th});
  return *this;
}

AnimatorTransition& AnimatorState::addTransition(const std::string& to) {
  transitions.push_back({});
  transitions.back().to = to;
  return transitions.back();
}

AnimatorState& AnimatorLayer::addState(const std::string& n, Motion m) {
  states.push_back({});
  states.back().name = n;
  states.back().motion = std::move(m);
  return states.back();
}
AnimatorTransition& AnimatorLayer::addAnyStateTransition(const std::string& to) {
  anyStateTransitions.push_back({});
  anyStateTransitions.back().to = to;
  return anyStateTransitions.back();
}
// The first match wins, so a later state with a duplicate name can't be found by name.
int AnimatorLayer::stateIndex(const std::string& n) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == n) return int(i);
  return -1;
}
int AnimatorLayer::entryIndex() const {
  if (states.empty()) return -1;
  int i = entryState.empty() ? 0 : stateIndex(entryState);
  // An unknown entry name falls back to the first state, so -1 means only that the layer is empty.
  return i < 0 ? 0 : i;
}

AnimatorController& AnimatorController::addFloat(const std::string& n, float def) {
  parameters.push_back({n, AnimatorParameter::Float, def});
  return *this;
}
AnimatorController& AnimatorController::addInt(const std::string& n, int def) {
  // Defaults share one float field, so integers beyond 16777216 in magnitude may be rounded.
  parameters.push_back({n, AnimatorParameter::Int, float(def)});
  return *this;
}
AnimatorController& AnimatorController::addBool(const std::string& n, bool def) {
  parameters.push_back({n, AnimatorParameter::Bool, def ? 1.f : 0.f});
  return *this;
}
AnimatorController& AnimatorController::addTrigger(const std::string& n) {
  parameters.push_back({n, AnimatorParameter::Trigger, 0});
  return *this;
}
AnimatorLayer& AnimatorController::addLayer(const std::string& n) {
  layers.push_back({});
  layers.back().name = n;
  return layers.back();
}
int AnimatorController::parameterIndex(const std::string& n) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == n) return int(i);
  return -1;
}

std::vector<std::string> AnimatorController::validate() const {
  std::vector<std::string> out;
  auto checkTransitions = [&](const AnimatorLayer& l, const std::deque<AnimatorTransition>& ts,
                              const std::string& from) {
    for (auto& t : ts) {
      if (l.stateIndex(t.to) < 0)
        out.push_back("layer \"" + l.name + "\": transition from " + from + " to unknown state \"" + t.to + "\"");
      for (auto& c : t.conditions)
        if (parameterIndex(c.parameter) < 0)
          out.push_back("layer \"" + l.name + "\": transition from " + from + " uses unknown parameter \"" +
                        c.parameter + "\"");
    }
  };
  for (auto& l : layers) {
    if (l.states.empty()) out.push_back("layer \"" + l.name + "\" has no states");
    // An empty entry name is valid and means the first state, so only a nonempty name without a
    // match is reported.
    if (!l.entryState.empty() && l.stateIndex(l.entryState) < 0)
      out.push_back("layer \"" + l.name + "\": unknown entry state \"" + l.entryState + "\"");
    checkTransitions(l, l.anyStateTransitions, "any state");
    for (auto& s : l.states) checkTransitions(l, s.transitions, "\"" + s.name + "\"");
  }
  return out;
}

}  // namespace mw
