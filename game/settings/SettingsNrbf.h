// The settings records and the serialized object graph: the library name the records
// are written under, the LangToChoose value class, and one field-table-driven copy,
// writer and reader for every record. A record's table lists its fields in declared
// order, each bound to the record's member and to the game-state value it copies; the
// reader accepts what real files vary in (member order, namespaced type names, ids).
#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/serial/nrbf_model.h"
#include "game/core/DataManager.h"

namespace mw {

struct SettingsNrbf {
  static const char* const kLibraryName;

  // The member types a record uses: a 32-bit int, a Boolean or a LangToChoose.
  using Value = std::variant<int32_t, bool, LangToChoose>;

  // Class info of a record: its members in order, each named and typed by a value of its type.
  static std::shared_ptr<NrbfClassInfo> recordClass(const char* className,
                                                    const std::vector<std::pair<const char*, Value>>& fields);
  static NrbfValue toNrbf(const Value& v);
  // The root object of `m` if its class is `className` (namespace and enclosing class ignored).
  static const NrbfObject* rootOfClass(const NrbfMessage& m, const char* className, std::string& error);
  // Member `name` of `o` read as the type `out` holds. A Language outside the four
  // languages is read as English and logged; it does not fail the record.
  static bool readMember(const NrbfMessage& m, const NrbfObject& o, const char* name, Value& out,
                         std::string& error);

  SettingsNrbf() = delete;
};

// The field table of a settings record R and the operations driven by it.
template <class R>
class SettingsRecord {
 public:
  struct Field {
    template <class T>
    Field(const char* n, T R::*m, T* s) : name(n), member(m), state(s) {}
    const char* name;
    // The same alternative in both: the record's member and the game-state value.
    std::variant<int32_t R::*, bool R::*, LangToChoose R::*> member;
    std::variant<int32_t*, bool*, LangToChoose*> state;
  };

  SettingsRecord(const char* className, std::initializer_list<Field> fields)
      : className_(className), fields_(fields) {
    std::vector<std::pair<const char*, SettingsNrbf::Value>> types;
    for (const Field& f : fields_)
      std::visit([&](auto R::*m) { types.emplace_back(f.name, SettingsNrbf::Value(valueOf<decltype(m)>{})); },
                 f.member);
    cls_ = SettingsNrbf::recordClass(className, types);
  }

  // Game state → record.
  void save(R& r) const {
    for (const Field& f : fields_)
      std::visit([&](auto R::*m) { r.*m = *std::get<ptrOf<decltype(m)>>(f.state); }, f.member);
  }
  // Record → game state.
  void load(const R& r) const {
    for (const Field& f : fields_)
      std::visit([&](auto R::*m) { *std::get<ptrOf<decltype(m)>>(f.state) = r.*m; }, f.member);
  }

  NrbfObject toNrbf(const R& r) const {
    NrbfObject o;
    o.cls = cls_;
    for (const Field& f : fields_)
      std::visit([&](auto R::*m) { o.values.push_back(SettingsNrbf::toNrbf(SettingsNrbf::Value(r.*m))); },
                 f.member);
    return o;
  }

  // The record at the root of `m`; members are found by name, in any order. `out` is
  // changed only when every member reads.
  bool fromNrbf(const NrbfMessage& m, R& out, std::string& error) const {
    const NrbfObject* o = SettingsNrbf::rootOfClass(m, className_, error);
    if (!o) return false;
    R r;
    for (const Field& f : fields_) {
      bool ok = std::visit(
          [&](auto R::*mp) {
            using T = valueOf<decltype(mp)>;
            SettingsNrbf::Value v{T{}};
            if (!SettingsNrbf::readMember(m, *o, f.name, v, error)) return false;
            r.*mp = std::get<T>(v);
            return true;
          },
          f.member);
      if (!ok) return false;
    }
    out = r;
    return true;
  }

 private:
  // int32_t R::* → int32_t
  template <class MemberPtr>
  struct ValueOf;
  template <class T>
  struct ValueOf<T R::*> {
    using type = T;
  };
  template <class MemberPtr>
  using valueOf = typename ValueOf<MemberPtr>::type;
  template <class MemberPtr>
  using ptrOf = valueOf<MemberPtr>*;

  const char* className_;
  std::vector<Field> fields_;
  std::shared_ptr<const NrbfClassInfo> cls_;
};

}  // namespace mw
