/*
 * Runs a controller's layers as state machines and writes the blended pose to the animator's
 * object and those below it. Binding turns the curves of the controller's clips into a flat list
 * of channels, one per distinct target, and sampling works with indexes into that list. A frame
 * first advances the layers' times and transitions, then samples the active states layer by layer,
 * and only then writes to transforms, blend shapes and materials. Parameters of all types are kept
 * as floats in values_, in the controller's order, and are shared by the layers. The parameter
 * setters, Play(), CrossFade() and evaluate() call ensureBound() first, because a changed
 * controller makes the run data stale.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_system.h"
#include "engine/render/blend_shape_target.h"
#include "engine/render/material_property_target.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace mw {

namespace {
// prev and now are state times counted in loops, before and after this frame's step. With e =
// 0.75, a looping state going from 1.7 to 1.8 passes, as floor(1.05) = 1 exceeds floor(0.95) = 0,
// while a step from 1.8 to 1.9 does not. An exit point of 1 or more does not come round again: it
// counts as reached from then on.
bool exitReached(float prev, float now, float e, bool loops) {
  if (e <= 0) return true;
  if (!loops || e >= 1) return now >= e;
  // Looping: the exit point comes round once per loop.
  return std::floor(now - e) > std::floor(prev - e);
}
}  // namespace

// ------------------------------------------------------------------ binding

bool Animator::ensureBound() {
  if (!controller) return false;
  // The raw pointer remembers which controller the run data was built for, so assigning another
  // one rebuilds the channels and starts again from its defaults and entry states.
  if (bound_.controller != controller.get()) {
    bind();
    restart();
  }
  return true;
}

// Only sizes the parameter and layer arrays; restart() has to follow to fill in defaults and entry
// states. Rebuilding the channels from empty also drops the objects and components cached in them.
void Animator::bind() {
  bound_.controller = controller.get();
  channels_.clear();
  clipChannels_.clear();
  for (const std::string& fault : controller->validate())
    warnOnce("Animator \"" + gameObject()->name() + "\": " + fault);
  for (auto& layer : controller->layers)
    for (auto& st : layer.states) registerChannels(st.motion);
  values_.assign(controller->parameters.size(), 0.f);
  layers_.assign(controller->layers.size(), LayerRun{});
}

// Gives each clip a list of channel indexes that runs parallel to its curves. Curves with the same
// path, property, name and axis share one channel even across clips, which lets sample() blend
// them: two clips that both move x of "Head" add into the same slot. A clip used by several states
// is registered once.
void Animator::registerChannels(const Motion& m) {
  if (m.tree) {
    for (auto& c : m.tree->children) registerChannels(c.motion);
    return;
  }
  if (!m.clip || clipChannels_.count(m.clip.get())) return;
  std::vector<int>& idx = clipChannels_[m.clip.get()];
  for (const ClipCurve& cc : m.clip->curves) {
    int found = -1;
    for (size_t i = 0; i < channels_.size(); ++i) {
      const Channel& ch = channels_[i];
      if (ch.path == cc.path && ch.property == cc.property && ch.name == cc.name && ch.axis == cc.axis) {
        found = int(i);
        break;
      }
    }
    if (found < 0) {
      found = int(channels_.size());
      channels_.push_back(Channel{cc.path, cc.property, cc.name, cc.axis, {}, {}, false});
    }
    idx.push_back(found);
  }
}

void Animator::restart() {
  if (!controller) return;
  if (bound_.controller != controller.get()) bind();
  // A trigger starts unset whatever its defaultValue says; the other types take theirs.
  for (size_t i = 0; i < values_.size(); ++i) {
    const AnimatorParameter& p = controller->parameters[i];
    values_[i] = p.type == AnimatorParameter::Trigger ? 0.f : p.defaultValue;
  }
  for (size_t i = 0; i < layers_.size(); ++i) {
    LayerRun r;
    r.state = controller->layers[i].entryIndex();
    // The base layer has full weight, so its defaultWeight plays no part.
    r.weight = i == 0 ? 1.f : controller->layers[i].defaultWeight;
    layers_[i] = r;
  }
}

// Remembers the whole line, so a fault met every frame is logged once per animator, while the same
// fault with another name or path still gets its own line.
void Animator::warnOnce(const std::string& line) const {
  if (warned_.insert(line).second) Log::write(line);
}

// ------------------------------------------------------------------ parameters

int Animator::param(const std::string& name, AnimatorParameter::Type type, const char* what) const {
  int i = controller ? controller->parameterIndex(name) : -1;
  // A parameter of another type is treated like an unknown name, so a caller that gets an index
  // can rely on the type of that slot.
  if (i < 0 || controller->parameters[size_t(i)].type != type) {
    warnOnce("Animator \"" + (gameObject() ? gameObject()->name() : std::string()) + "\": no " + what +
             " parameter \"" + name + "\"");
    return -1;
  }
  return i;
}

void Animator::SetTrigger(const std::string& name) {
  if (!ensureBound()) return;
  int i = param(name, AnimatorParameter::Trigger, "trigger");
  if (i < 0) return;
  // Stays set until a transition that tests it fires, or until ResetTrigger() or restart() clears
  // it, so it can wait through a running crossfade.
  values_[size_t(i)] = 1;
  // The record for the dump holds at most the latest 64 names; the oldest one makes room.
  if (triggersSinceDump_.size() >= 64) triggersSinceDump_.erase(triggersSinceDump_.begin());
  triggersSinceDump_.push_back(name);
}
void Animator::ResetTrigger(const std::string& name) {
  if (!ensureBound()) return;
  int i = param(name, AnimatorParameter::Trigger, "trigger");
  if (i >= 0) values_[size_t(i)] = 0;
}
void Animator::SetFloat(const std::string& name, float v) {
  if (!ensureBound()) return;
  int i = param(name, AnimatorParameter::Float, "float");
  // NaN and infinity are ignored and the former value stays, because a stored one would reach
  // blend weights and state speeds.
  if (i >= 0 && std::isfinite(v)) values_[size_t(i)] = v;
}
void Animator::SetInteger(const std::string& name, int v) {
  if (!ensureBound()) return;
  int i = param(name, AnimatorParameter::Int, "int");
  if (i >= 0) values_[size_t(i)] = float(v);
}
void Animator::SetBool(const std::string& name, bool v) {
  if (!ensureBound()) return;
  int i = param(name, AnimatorParameter::Bool, "bool");
  if (i >= 0) values_[size_t(i)] = v ? 1.f : 0.f;
}

namespace {
// The getters are const and do not bind, so until then they answer with the controller's default.
// The size check covers a parameter added to the controller after values_ was sized.
float storedOrDefault(const AnimatorController& c, const std::vector<float>& values, bool bound, int i) {
  if (bound && size_t(i) < values.size()) return values[size_t(i)];
  return c.parameters[size_t(i)].defaultValue;
}
}  // namespace

float Animator::GetFloat(const std::string& name) const {
  int i = param(name, AnimatorParameter::Float, "float");
  return i < 0 ? 0.f : storedOrDefault(*controller, values_, bound_.controller == controller.get(), i);
}
int Animator::GetInteger(const std::string& name) const {
  int i = param(name, AnimatorParameter::Int, "int");
  return i < 0 ? 0 : int(storedOrDefault(*controller, values_, bound_.controller == controller.get(), i));
}
bool Animator::GetBool(const std::string& name) const {
  int i = param(name, AnimatorParameter::Bool, "bool");
  return i >= 0 && storedOrDefault(*controller, values_, bound_.controller == controller.get(), i) != 0;
}
bool Animator::hasParameter(const std::string& name) const {
  return controller && controller->parameterIndex(name) >= 0;
}

// ------------------------------------------------------------------ states

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
  if (!ensureBound()) return;
  if (layer < 0 || size_t(layer) >= layers_.size()) {
    warnOnce("Animator \"" + gameObject()->name() + "\": no layer " + std::to_string(layer));
    return;
  }
  int s = controller->layers[size_t(layer)].stateIndex(stateName);
  if (s < 0) {
    warnOnce("Animator \"" + gameObject()->name() + "\": no state \"" + stateName + "\" in layer " +
             std::to_string(layer));
    return;
  }
  LayerRun& r = layers_[size_t(layer)];
  // A hard cut: clearing from ends any running crossfade, so the new state has full weight at the
  // next evaluation. The time is counted in loops, so 0.5 starts halfway through the clip.
  r.state = s;
  r.time = std::isfinite(normalizedTime) ? normalizedTime : 0.f;
  r.from = -1;
}

void Animator::CrossFade(const std::string& stateName, float duration, int layer) {
  if (!ensureBound()) return;
  if (layer < 0 || size_t(layer) >= layers_.size()) return;
  int s = controller->layers[size_t(layer)].stateIndex(stateName);
  if (s < 0) {
    warnOnce("Animator \"" + gameObject()->name() + "\": no state \"" + stateName + "\" in layer " +
             std::to_string(layer));
    return;
  }
  // A transition without conditions lets fire() do the switch without using up a trigger. A
  // duration of 0 or less becomes a cut. During a running fade, the state that was fading in
  // becomes the outgoing one and the earlier outgoing state is dropped.
  AnimatorTransition t;
  t.duration = duration;
  fire(layers_[size_t(layer)], t, s);
}

// Before binding this names the entry state the layer would start in. During a crossfade it
// already names the incoming state, since fire() switches state at once.
std::string Animator::currentStateName(int layer) const {
  if (!controller || bound_.controller != controller.get()) {
    if (!controller || layer < 0 || size_t(layer) >= controller->layers.size()) return "";
    const AnimatorLayer& l = controller->layers[size_t(layer)];
    int e = l.entryIndex();
    return e < 0 ? "" : l.states[size_t(e)].name;
  }
  if (layer < 0 || size_t(layer) >= layers_.size() || layers_[size_t(layer)].state < 0) return "";
  return controller->layers[size_t(layer)].states[size_t(layers_[size_t(layer)].state)].name;
}
bool Animator::isInState(int layer, const std::string& name) const {
  return currentStateName(layer) == name;
}
float Animator::normalizedTime(int layer) const {
  if (layer < 0 || size_t(layer) >= layers_.size()) return 0;
  return layers_[size_t(layer)].time;
}
bool Animator::isInTransition(int layer) const {
  return layer >= 0 && size_t(layer) < layers_.size() && layers_[size_t(layer)].from >= 0;
}
int Animator::layerCount() const { return controller ? int(controller->layers.size()) : 0; }
void Animator::setLayerWeight(int layer, float w) {
  if (!ensureBound()) return;
  // Layer 0 is left out because evaluate() gives it full weight in any case.
  if (layer > 0 && size_t(layer) < layers_.size()) layers_[size_t(layer)].weight = clampf(w, 0, 1);
}

// ------------------------------------------------------------------ evaluation

float Animator::motionLength(const Motion& m) const {
  if (m.clip) return m.clip->length;
  if (!m.tree) return 0;
  std::vector<float> w;
  float x = 0, y = 0;
  int px = controller->parameterIndex(m.tree->parameter), py = controller->parameterIndex(m.tree->parameterY);
  if (px >= 0) x = values_[size_t(px)];
  if (py >= 0) y = values_[size_t(py)];
  m.tree->weights(x, y, w);
  // The length of a tree follows its current weights: children of 1 s and 2 s weighted 0.25 and
  // 0.75 give 1.75 s, so the pace of the state changes with the blend parameters.
  float len = 0;
  for (size_t i = 0; i < w.size(); ++i) len += w[i] * motionLength(m.tree->children[i].motion);
  return len;
}

// One looping child makes the whole tree count as looping. This only decides how exitReached()
// treats an exit time; sampling follows each clip's own loop flag.
bool Animator::motionLoops(const Motion& m) const {
  if (m.clip) return m.clip->loop;
  if (m.tree)
    for (auto& c : m.tree->children)
      if (motionLoops(c.motion)) return true;
  return false;
}

// Adds a motion into acc_ and wsum_ and writes nothing to the targets. nt is counted in loops and
// is handed unchanged to the children of a tree, so at 0.5 a 1 s clip and a 2 s clip are both read
// at their halfway point and stay in step.
void Animator::sample(const Motion& m, float nt, float weight) {
  if (!(weight > 0)) return;
  if (m.clip) {
    auto it = clipChannels_.find(m.clip.get());
    if (it == clipChannels_.end()) return;  // a clip added to the controller after binding
    float t = m.clip->localTime(nt * m.clip->length);
    const auto& curves = m.clip->curves;
    // The second bound matters when curves were added to the clip after binding: they have no
    // channel yet and are skipped.
    for (size_t k = 0; k < curves.size() && k < it->second.size(); ++k) {
      size_t ch = size_t(it->second[k]);
      acc_[ch] += weight * curves[k].curve.evaluate(t);
      wsum_[ch] += weight;
    }
    return;
  }
  if (!m.tree) return;
  std::vector<float> w;
  float x = 0, y = 0;
  int px = controller->parameterIndex(m.tree->parameter), py = controller->parameterIndex(m.tree->parameterY);
  if (px >= 0) x = values_[size_t(px)];
  if (py >= 0) y = values_[size_t(py)];
  m.tree->weights(x, y, w);
  for (size_t i = 0; i < w.size(); ++i) sample(m.tree->children[i].motion, nt, weight * w[i]);
}

// Conditions are joined by "and", so an empty list holds. A condition on an unknown parameter
// fails, which keeps its transition from firing.
bool Animator::conditionsHold(const AnimatorTransition& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    int i = controller->parameterIndex(c.parameter);
    if (i < 0) return false;
    float v = values_[size_t(i)];
    switch (c.mode) {
      case AnimatorCondition::If: if (!(v != 0)) return false; break;
      case AnimatorCondition::IfNot: if (v != 0) return false; break;
      case AnimatorCondition::Greater: if (!(v > c.threshold)) return false; break;
      case AnimatorCondition::Less: if (!(v < c.threshold)) return false; break;
      case AnimatorCondition::Equals: if (!(v == c.threshold)) return false; break;
      case AnimatorCondition::NotEqual: if (v == c.threshold) return false; break;
    }
  }
  return true;
}

void Animator::fire(LayerRun& run, const AnimatorTransition& t, int target) {
  // Triggers are used up by the transition that reads them.
  for (const AnimatorCondition& c : t.conditions) {
    int i = controller->parameterIndex(c.parameter);
    if (i >= 0 && controller->parameters[size_t(i)].type == AnimatorParameter::Trigger) values_[size_t(i)] = 0;
  }
  // The outgoing state and its time have to be copied before run.state is overwritten below.
  // Without a duration, or without a state to leave, the switch is a cut.
  if (t.duration > 0 && run.state >= 0) {
    run.from = run.state;
    run.fromTime = run.time;
    run.fade = 0;
    run.fadeDuration = t.duration;
  } else {
    run.from = -1;
  }
  run.state = target;
  run.time = t.offset;
}

void Animator::updateLayer(int li, float dt) {
  LayerRun& run = layers_[size_t(li)];
  const AnimatorLayer& layer = controller->layers[size_t(li)];
  if (run.state < 0 || size_t(run.state) >= layer.states.size()) return;
  auto advance = [&](int s, float& time) {
    const AnimatorState& st = layer.states[size_t(s)];
    float len = motionLength(st.motion);
    if (!(len > 1e-6f)) len = 1;  // a still pose counts one second per loop
    float sp = st.speed;
    if (!st.speedParameter.empty()) {
      int p = controller->parameterIndex(st.speedParameter);
      if (p >= 0) sp *= values_[size_t(p)];
    }
    // Time is counted in loops: a dt of 0.1 at speed 2 on a 4 s clip adds 0.05.
    time += dt * sp / len;
  };
  // Taken before the step, as exitReached() needs both ends of the interval to notice an exit
  // point that lies between them.
  float prev = run.time;
  advance(run.state, run.time);
  if (run.from >= 0) {
    // The outgoing state keeps playing while it fades. The fade runs on dt, which is scaled by the
    // animator's speed but not by the speed of either state.
    advance(run.from, run.fromTime);
    run.fade += dt;
    if (run.fade >= run.fadeDuration) run.from = -1;
    return;  // a running crossfade is not interrupted
  }
  bool loops = motionLoops(layer.states[size_t(run.state)].motion);
  // Transitions are tried in list order and the first that passes every test is taken, so their
  // order is their priority.
  auto tryList = [&](const std::deque<AnimatorTransition>& ts, bool anyState) {
    for (const AnimatorTransition& t : ts) {
      int target = layer.stateIndex(t.to);
      if (target < 0) continue;
      // Without this test, an any-state transition whose condition stays true would restart its
      // own target over and over.
      if (anyState && target == run.state && !t.canTransitionToSelf) continue;
      if (t.hasExitTime && !exitReached(prev, run.time, t.exitTime, loops)) continue;
      if (!t.hasExitTime && t.conditions.empty()) continue;  // would fire every frame
      if (!conditionsHold(t)) continue;
      fire(run, t, target);
      return true;
    }
    return false;
  };
  // The state's own list is tried only when no any-state transition fired, so a layer starts at
  // most one transition per evaluation.
  if (!tryList(layer.anyStateTransitions, true)) tryList(layer.states[size_t(run.state)].transitions, false);
}

// Looks up the object, and the component where one is needed, and caches them in the channel. The
// search runs again when a cached reference no longer tests true. An empty path skips the walk and
// gives the animator's own object.
bool Animator::resolve(Channel& ch) {
  bool needsComponent = ch.property == ClipProperty::BlendShape || ch.property == ClipProperty::MaterialFloat ||
                        ch.property == ClipProperty::MaterialColor;
  if (ch.object && (!needsComponent || ch.component)) return true;
  GameObject* g = gameObject();
  size_t start = 0;
  while (g && start < ch.path.size()) {
    size_t slash = ch.path.find('/', start);
    std::string seg = ch.path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    start = slash == std::string::npos ? ch.path.size() : slash + 1;
    // Empty segments are passed over, so "/Head//Jaw" walks the same way as "Head/Jaw".
    if (seg.empty()) continue;
    Transform* t = g->transform().find(seg);
    g = t ? t->gameObject() : nullptr;
  }
  if (!g) {
    warnOnce("Animator \"" + gameObject()->name() + "\": no object at \"" + ch.path + "\"");
    return false;
  }
  ch.object = Ref<GameObject>(g);
  if (!needsComponent) return true;
  for (auto& c : g->components()) {
    if (!c->alive()) continue;
    // The first live component of the right kind is taken. Whether it knows the shape or property
    // name is found out later, when the channel is read or written.
    bool fits = ch.property == ClipProperty::BlendShape ? dynamic_cast<BlendShapeTarget*>(c.get()) != nullptr
                                                        : dynamic_cast<MaterialPropertyTarget*>(c.get()) != nullptr;
    if (fits) {
      ch.component = Ref<Component>(c.get());
      return true;
    }
  }
  warnOnce("Animator \"" + gameObject()->name() + "\": nothing at \"" + ch.path + "\" takes " +
           (ch.property == ClipProperty::BlendShape ? "blend shapes" : "material properties"));
  return false;
}

// Fetches the value the target has now, for channels that the sampled clips cover only in part.
// Returns false when the target, the axis or the named property is not there, and evaluate() then
// starts from 0.
bool Animator::readChannel(Channel& ch, float& v) {
  if (!resolve(ch)) return false;
  int ax = ch.axis;
  Transform& t = ch.object->transform();
  switch (ch.property) {
    case ClipProperty::LocalPosition: if (ax < 0 || ax > 2) return false; v = t.localPosition()[ax]; return true;
    case ClipProperty::LocalScale: if (ax < 0 || ax > 2) return false; v = t.localScale()[ax]; return true;
    case ClipProperty::LocalEuler: if (ax < 0 || ax > 2) return false; v = t.localEulerAngles()[ax]; return true;
    case ClipProperty::BlendShape: {
      auto* b = dynamic_cast<BlendShapeTarget*>(ch.component.get());
      int i = b ? b->blendShapeIndex(ch.name) : -1;
      if (i < 0) return false;
      v = b->blendShapeWeight(i);
      return true;
    }
    case ClipProperty::MaterialFloat: {
      auto* m = dynamic_cast<MaterialPropertyTarget*>(ch.component.get());
      return m && m->getFloat(ch.name, v);
    }
    case ClipProperty::MaterialColor: {
      auto* m = dynamic_cast<MaterialPropertyTarget*>(ch.component.get());
      Color c;
      if (!m || ax < 0 || ax > 3 || !m->getColor(ch.name, c)) return false;
      v = c[ax];
      return true;
    }
  }
  return false;
}

void Animator::evaluate(float dt) {
  if (!ensureBound()) return;
  dt *= speed;
  // A step that is not finite counts as standing still, since a NaN added to a state's time would
  // stay there in later frames.
  if (!std::isfinite(dt)) dt = 0;
  // Layers step in order and share the parameters, so a trigger used up by layer 0 is already
  // clear when layer 1 looks at it.
  for (size_t li = 0; li < layers_.size(); ++li) updateLayer(int(li), dt);

  const size_t n = channels_.size();
  final_.assign(n, 0.f);
  touched_.assign(n, 0);
  for (size_t li = 0; li < layers_.size(); ++li) {
    const LayerRun& run = layers_[li];
    const AnimatorLayer& layer = controller->layers[li];
    if (run.state < 0) continue;
    // acc_ and wsum_ belong to one layer and start anew here, while final_ and touched_ carry the
    // result up from layer to layer.
    acc_.assign(n, 0.f);
    wsum_.assign(n, 0.f);
    if (run.from >= 0) {
      // w is the share of the incoming state: 0.1 s into a 0.4 s fade gives 0.25 and leaves 0.75
      // for the outgoing one.
      float w = run.fadeDuration > 0 ? clampf(run.fade / run.fadeDuration, 0, 1) : 1;
      sample(layer.states[size_t(run.from)].motion, run.fromTime, 1 - w);
      sample(layer.states[size_t(run.state)].motion, run.time, w);
    } else {
      sample(layer.states[size_t(run.state)].motion, run.time, 1);
    }
    float lw = li == 0 ? 1.f : run.weight;
    for (size_t c = 0; c < n; ++c) {
      if (!(wsum_[c] > 0)) continue;
      // How much of the channel this layer claims. If only the incoming state has a curve for it
      // and w is 0.25, cover on layer 0 is 0.25 and the other 0.75 comes from the target's present
      // value.
      float cover = std::min(1.f, lw * wsum_[c]);
      if (!touched_[c]) {
        touched_[c] = 1;
        // What is not covered keeps the target's present value.
        float cur = 0;
        if (cover < 1 - 1e-6f && !readChannel(channels_[c], cur)) cur = 0;
        final_[c] = cur;
      }
      // acc_ already contains the clip weights, so only the layer weight is applied to it. A value
      // of 10 from below, under a fully weighted curve at 20 on a layer of weight 0.5, becomes 5 +
      // 10 = 15.
      final_[c] = final_[c] * (1 - cover) + lw * acc_[c];
    }
  }

  // Write. Euler channels of one transform are gathered and set together.
  struct EulerWrite {
    Transform* t;
    Vec3 deg;
  };
  std::vector<EulerWrite> eulers;
  for (size_t c = 0; c < n; ++c) {
    // A channel that no active state drove this frame is not written, so its target keeps the
    // value it has.
    if (!touched_[c]) continue;
    Channel& ch = channels_[c];
    if (!resolve(ch)) continue;
    float v = final_[c];
    int ax = ch.axis;
    Transform& t = ch.object->transform();
    switch (ch.property) {
      case ClipProperty::LocalPosition:
        if (ax >= 0 && ax < 3) {
          // A channel drives a single axis, so the vector is read back first to keep the other
          // two.
          Vec3 p = t.localPosition();
          p[ax] = v;
          t.setLocalPosition(p);
        }
        break;
      case ClipProperty::LocalScale:
        if (ax >= 0 && ax < 3) {
          Vec3 s = t.localScale();
          s[ax] = v;
          t.setLocalScale(s);
        }
        break;
      case ClipProperty::LocalEuler: {
        if (ax < 0 || ax > 2) break;
        auto it = std::find_if(eulers.begin(), eulers.end(), [&](const EulerWrite& e) { return e.t == &t; });
        if (it == eulers.end()) {
          // Starts from the present angles, so axes without a curve keep theirs. They are read
          // once per transform, before any Euler angles of this frame are set.
          eulers.push_back({&t, t.localEulerAngles()});
          it = eulers.end() - 1;
        }
        it->deg[ax] = v;
        break;
      }
      case ClipProperty::BlendShape: {
        auto* b = dynamic_cast<BlendShapeTarget*>(ch.component.get());
        int i = b ? b->blendShapeIndex(ch.name) : -1;
        if (i >= 0) b->setBlendShapeWeight(i, v);
        else warnOnce("Animator \"" + gameObject()->name() + "\": no blend shape \"" + ch.name + "\" at \"" +
                      ch.path + "\"");
        break;
      }
      case ClipProperty::MaterialFloat:
        if (auto* m = dynamic_cast<MaterialPropertyTarget*>(ch.component.get())) m->setFloat(ch.name, v);
        break;
      case ClipProperty::MaterialColor:
        if (auto* m = dynamic_cast<MaterialPropertyTarget*>(ch.component.get()); m && ax >= 0 && ax < 4) {
          // The present colour is fetched first, so that driving one channel does not disturb the
          // other three.
          Color col(0, 0, 0, 1);
          m->getColor(ch.name, col);
          col[ax] = v;
          m->setColor(ch.name, col);
        }
        break;
    }
  }
  for (auto& e : eulers) e.t->setLocalEulerAngles(e.deg);
}

// ------------------------------------------------------------------ lifecycle, dump

void Animator::onEnable() {
  // With a controller set, enabling begins afresh: parameters go back to their defaults and layers
  // to their entry states, so values set while disabled are lost.
  restart();
  world().sys<AnimationSystem>().add(this);
}
void Animator::onDisable() {
  // The system may be absent at this point, and then there is no list to leave.
  if (auto* s = world().sysIfAny<AnimationSystem>()) s->remove(this);
}

namespace {
// Sorts the flat floats back into groups by type. Before the first binding the values are empty,
// and so are the groups. A trigger is listed by name only while it is still waiting to be used.
Json paramsJson(const AnimatorController* c, const std::vector<float>& values) {
  Json floats = Json::object(), ints = Json::object(), bools = Json::object(), triggers = Json::array();
  if (c)
    for (size_t i = 0; i < c->parameters.size() && i < values.size(); ++i) {
      const auto& p = c->parameters[i];
      switch (p.type) {
        case AnimatorParameter::Float: floats[p.name] = values[i]; break;
        case AnimatorParameter::Int: ints[p.name] = int(values[i]); break;
        case AnimatorParameter::Bool: bools[p.name] = values[i] != 0; break;
        case AnimatorParameter::Trigger: if (values[i] != 0) triggers.push_back(p.name); break;
      }
    }
  return Json{{"floats", floats}, {"ints", ints}, {"bools", bools}, {"pendingTriggers", triggers}};
}
}  // namespace

// Binds first, so that a dump taken before the first frame already shows the entry states. It is
// not a pure read: the trigger record is emptied once copied.
Json Animator::dumpState() {
  ensureBound();
  Json layers = Json::array();
  for (size_t i = 0; i < layers_.size(); ++i)
    layers.push_back({{"name", controller->layers[i].name},
                      {"state", currentStateName(int(i))},
                      {"normalizedTime", layers_[i].time},
                      {"inTransition", layers_[i].from >= 0}});
  Json j = paramsJson(controller.get(), values_);
  j["controller"] = controller ? Json(controller->name) : Json();
  j["layers"] = layers;
  j["triggersSinceDump"] = triggersSinceDump_;
  triggersSinceDump_.clear();
  return j;
}

void Animator::describe(Describer& d) {
  d.field("speed", speed);
  d.readOnly("controller", [this] { return controller ? Json(controller->name) : Json(); });
  d.readOnly("layers", [this] {
    Json a = Json::array();
    // Before the first binding this lists the entry states at time 0, as both getters can answer
    // without run data.
    for (int i = 0; i < layerCount(); ++i)
      a.push_back({{"state", currentStateName(i)}, {"normalizedTime", normalizedTime(i)}});
    return a;
  });
  d.readOnly("parameters", [this] { return paramsJson(controller.get(), values_); });
  // Reading this field (the dump does) clears the record.
  d.readOnly("triggersSinceDump", [this] {
    Json j = triggersSinceDump_;
    triggersSinceDump_.clear();
    return j;
  });
  // These operations run the same methods that code calls, so an unknown parameter or state name
  // given here is logged once and otherwise ignored.
  d.op("SetTrigger", this, &Animator::SetTrigger);
  d.op("ResetTrigger", this, &Animator::ResetTrigger);
  d.op("SetFloat", this, &Animator::SetFloat);
  d.op("SetInteger", this, &Animator::SetInteger);
  d.op("SetBool", this, &Animator::SetBool);
  d.op("Play", this, &Animator::Play);
  d.op("restart", this, &Animator::restart);
}

}  // namespace mw
