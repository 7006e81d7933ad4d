// `describe`: a component lists its fields and public operations by their given names.
// The state dump reads fields through it, the input script's `set` writes them and
// `invoke` calls operations; scene builders bind buttons to operations by name.
#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"

namespace mw {

using Json = nlohmann::json;

// Object lookup used when a script sets a reference field by name or path.
GameObject* resolveObjectForSet(World& w, const std::string& nameOrPath);

namespace detail {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
Json toJson(const T& v) {
  if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>) {
    return Json(v);
  } else if constexpr (std::is_enum_v<T>) {
    return Json(int(v));
  } else if constexpr (std::is_arithmetic_v<T>) {
    return Json(v);
  } else if constexpr (std::is_same_v<T, Vec2>) {
    return Json::array({v.x, v.y});
  } else if constexpr (std::is_same_v<T, Vec3>) {
    return Json::array({v.x, v.y, v.z});
  } else if constexpr (std::is_same_v<T, Vec4>) {
    return Json::array({v.x, v.y, v.z, v.w});
  } else if constexpr (std::is_same_v<T, Quat>) {
    return Json::array({v.x, v.y, v.z, v.w});
  } else if constexpr (IsRef<T>::value) {
    auto* p = v.get();
    if (!p) return Json();
    if constexpr (std::is_base_of_v<Component, std::remove_pointer_t<decltype(p)>>)
      return Json(p->gameObject()->transform().path());
    else
      return Json(p->transform().path());
  } else if constexpr (IsVector<T>::value) {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(toJson(e));
    return a;
  } else {
    static_assert(sizeof(T) == 0, "describe: unsupported field type");
  }
}

template <class T>
bool fromJson(World& w, const Json& j, T& out) {
  try {
    if constexpr (std::is_same_v<T, bool>) {
      if (j.is_boolean()) out = j.get<bool>();
      else if (j.is_number()) out = j.get<double>() != 0;
      else return false;
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (!j.is_string()) return false;
      out = j.get<std::string>();
    } else if constexpr (std::is_enum_v<T>) {
      if (!j.is_number()) return false;
      out = T(j.get<int>());
    } else if constexpr (std::is_arithmetic_v<T>) {
      if (j.is_boolean()) out = T(j.get<bool>());
      else if (j.is_number()) out = T(j.get<double>());
      else return false;
    } else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
                         std::is_same_v<T, Vec4>) {
      if (!j.is_array() || j.size() != size_t(T::length())) return false;
      for (int i = 0; i < T::length(); ++i) out[i] = j[size_t(i)].get<float>();
    } else if constexpr (std::is_same_v<T, Quat>) {
      if (!j.is_array() || j.size() != 4) return false;
      out = Quat(j[3].get<float>(), j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
    } else if constexpr (IsRef<T>::value) {
      if (j.is_null()) { out = T(); return true; }
      if (!j.is_string()) return false;
      GameObject* g = resolveObjectForSet(w, j.get<std::string>());
      if (!g) return false;
      using Target = std::remove_pointer_t<decltype(out.get())>;
      if constexpr (std::is_same_v<Target, GameObject>) out = T(g);
      else {
        auto* c = g->getComponent<Target>();
        if (!c) return false;
        out = T(c);
      }
    } else if constexpr (IsVector<T>::value) {
      if (!j.is_array()) return false;
      T tmp;
      for (auto& e : j) {
        typename T::value_type v{};
        if (!fromJson(w, e, v)) return false;
        tmp.push_back(std::move(v));
      }
      out = std::move(tmp);
    } else {
      return false;
    }
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

// By value: an operation taking `const std::string&` must not get a dangling reference.
template <class T>
std::decay_t<T> argAs(const Json& args, size_t i) {
  using D = std::decay_t<T>;
  if (i >= args.size()) return D{};
  D v{};
  // References in arguments are not resolved here (no world); operations taking
  // objects are bound with a lambda instead.
  if constexpr (std::is_same_v<D, bool>) v = args[i].is_boolean() ? args[i].get<bool>() : args[i].get<double>() != 0;
  else if constexpr (std::is_same_v<D, std::string>) v = args[i].get<std::string>();
  else if constexpr (std::is_enum_v<D>) v = D(args[i].get<int>());
  else if constexpr (std::is_arithmetic_v<D>) v = D(args[i].get<double>());
  else static_assert(sizeof(D) == 0, "describe: unsupported argument type");
  return v;
}

}  // namespace detail

class Describer {
 public:
  // Maps an object of a template to its copy (nullptr: not part of the copy).
  using ObjectMap = std::function<GameObject*(GameObject*)>;
  struct Field {
    std::string name;
    std::function<Json()> get;
    std::function<bool(World&, const Json&)> set;
    // Reference fields only: point references into a copied template at the copy.
    std::function<void(const ObjectMap&)> remap;
  };
  struct Op {
    std::string name;
    int arity;
    std::function<void(const Json& args)> call;
  };

  template <class T>
  Describer& field(const char* name, T& v) {
    fields_.push_back({name, [&v] { return detail::toJson(v); },
                       [&v](World& w, const Json& j) { return detail::fromJson(w, j, v); },
                       remapperFor(v)});
    return *this;
  }
  // A field shown in the dump but not settable (computed values).
  Describer& readOnly(const char* name, std::function<Json()> get) {
    fields_.push_back({name, std::move(get), nullptr});
    return *this;
  }

  // An operation with plain arguments (bool, int, float, string, enum).
  template <class C, class R, class... A>
  Describer& op(const char* name, C* self, R (C::*fn)(A...)) {
    ops_.push_back({name, int(sizeof...(A)), [self, fn](const Json& args) {
                      callWith(self, fn, args, std::index_sequence_for<A...>{});
                    }});
    return *this;
  }
  Describer& op(const char* name, int arity, std::function<void(const Json&)> call) {
    ops_.push_back({name, arity, std::move(call)});
    return *this;
  }

  const std::vector<Field>& fields() const { return fields_; }
  const std::vector<Op>& ops() const { return ops_; }
  const Field* findField(const std::string& n) const;
  const Op* findOp(const std::string& n) const;

  // Fields as a JSON object, in declared order of appearance (nlohmann sorts keys; the
  // dump keeps a separate "order" list where order matters to a reader).
  Json fieldsJson() const;

 private:
  template <class R>
  static void remapOne(R& ref, const ObjectMap& map) {
    using Target = std::remove_pointer_t<decltype(ref.get())>;
    auto* p = ref.get();
    if (!p) return;
    if constexpr (std::is_same_v<Target, GameObject>) {
      if (GameObject* g = map(p)) ref = R(g);
    } else {
      if (GameObject* g = map(p->gameObject()))
        if (auto* c = g->template getComponent<Target>()) ref = R(c);
    }
  }
  template <class T>
  static std::function<void(const ObjectMap&)> remapperFor(T& v) {
    if constexpr (detail::IsRef<T>::value) {
      return [&v](const ObjectMap& m) { remapOne(v, m); };
    } else if constexpr (detail::IsVector<T>::value) {
      if constexpr (detail::IsRef<typename T::value_type>::value)
        return [&v](const ObjectMap& m) {
          for (auto& r : v) remapOne(r, m);
        };
      else
        return nullptr;
    } else {
      return nullptr;
    }
  }
  template <class C, class R, class... A, size_t... I>
  static void callWith(C* self, R (C::*fn)(A...), const Json& args, std::index_sequence<I...>) {
    (self->*fn)(detail::argAs<A>(args, I)...);
  }
  std::vector<Field> fields_;
  std::vector<Op> ops_;
};

// Convenience: describe one component into a fresh Describer.
inline Describer describeOf(Component& c) {
  Describer d;
  c.describe(d);
  return d;
}

}  // namespace mw
