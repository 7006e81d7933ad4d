/*
 * Resolves object names for scripts and looks up described fields and operations by name, giving
 * null when nothing matches.
 */
#include "engine/core/describe.h"

#include "engine/core/world.h"

namespace mw {

GameObject* resolveObjectForSet(World& w, const std::string& s) {
  // Only a string with a slash is tried as a path; failing that, it is still looked up as a name.
  if (s.find('/') != std::string::npos)
    if (GameObject* g = w.findByPath(s)) return g;
  if (GameObject* g = w.find(s)) return g;
  return w.findIncludingInactive(s);
}

const Describer::Field* Describer::findField(const std::string& n) const {
  for (auto& f : fields_)
    if (f.name == n) return &f;
  return nullptr;
}
const Describer::Op* Describer::findOp(const std::string& n) const {
  for (auto& o : ops_)
    if (o.name == n) return &o;
  return nullptr;
}
Json Describer::fieldsJson() const {
  Json j = Json::object();
  for (auto& f : fields_) j[f.name] = f.get();
  return j;
}

}  // namespace mw
