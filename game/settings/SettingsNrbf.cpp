/*
 * Converts settings values between C++ variants and the serialized object model, for the record
 * layouts of both settings classes. On the way out, recordClass describes the members and toNrbf
 * wraps each value. On the way in, rootOfClass checks the object's class and readMember fetches
 * its members by name, choosing a reader by the type the variant holds. Failures return false or
 * null and put the reason in error.
 */
#include "game/settings/SettingsNrbf.h"

#include "engine/core/log.h"

namespace mw {

const char* const SettingsNrbf::kLibraryName = "Mugwrinkle, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

namespace {
// One class description is built on first use and shared by every language value written. The
// single member, value__, is the name .NET gives an enumeration's underlying field, and readLang
// looks for the same name.
std::shared_ptr<const NrbfClassInfo> langClass() {
  static const auto cls = [] {
    auto c = std::make_shared<NrbfClassInfo>();
    c->name = "LangToChoose";
    c->members.push_back({"value__", NrbfBinaryType::Primitive, NrbfPrimitive::Int32, {}, 0});
    return c;
  }();
  return cls;
}

// Members are resolved through the message, so a value stored as a reference is followed to its
// target. A null result becomes the "missing" error, which callers pass on unchanged.
const NrbfValue* memberOf(const NrbfMessage& m, const NrbfObject& o, const char* name, std::string& error) {
  const NrbfValue* v = m.resolve(o.member(name));
  if (!v) error = std::string("member ") + name + " of " + o.cls->name + " is missing";
  return v;
}
}  // namespace

// Only the type held by each variant matters here; its value is not read. The order of fields
// becomes the order of members, so the values of an object of this class must be added in the same
// order.
std::shared_ptr<NrbfClassInfo> SettingsNrbf::recordClass(const char* className,
                                                         const std::vector<std::pair<const char*, Value>>& fields) {
  auto c = std::make_shared<NrbfClassInfo>();
  c->name = className;
  for (const auto& [name, type] : fields) {
    NrbfMemberInfo mi;
    mi.name = name;
    if (std::holds_alternative<LangToChoose>(type)) {  // its value class
      mi.type = NrbfBinaryType::Class;
      mi.typeName = "LangToChoose";
    } else {
      mi.type = NrbfBinaryType::Primitive;
      mi.primitive = std::holds_alternative<int32_t>(type) ? NrbfPrimitive::Int32 : NrbfPrimitive::Boolean;
    }
    c->members.push_back(std::move(mi));
  }
  return c;
}

NrbfValue SettingsNrbf::toNrbf(const Value& v) {
  if (auto* i = std::get_if<int32_t>(&v)) return NrbfValue::int32(*i);
  if (auto* b = std::get_if<bool>(&v)) return NrbfValue::boolean(*b);
  auto o = std::make_shared<NrbfObject>();
  o->cls = langClass();
  // The only value, matching the only member of langClass().
  o->values.push_back(NrbfValue::int32(int32_t(std::get<LangToChoose>(v))));
  return NrbfValue::ofObject(std::move(o));
}

// The returned pointer belongs to the message, so m must outlive its use. The class check keeps a
// PurchaseSaver from being taken for a PurchaseSaver1.
const NrbfObject* SettingsNrbf::rootOfClass(const NrbfMessage& m, const char* className, std::string& error) {
  const NrbfValue* root = m.root();
  if (!root || root->kind != NrbfValue::Kind::Object || !root->object) {
    error = "the message holds no object";
    return nullptr;
  }
  if (nrbfShortTypeName(root->object->cls->name) != className) {
    error = "expected a " + std::string(className) + ", found " + root->object->cls->name;
    return nullptr;
  }
  return root->object.get();
}

namespace {

bool readInt32(const NrbfMessage& m, const NrbfObject& o, const char* name, int32_t& out, std::string& error) {
  const NrbfValue* v = memberOf(m, o, name, error);
  if (!v) return false;
  if (!v->asInt32(out)) {
    error = std::string("member ") + name + " is not a 32-bit integer";
    return false;
  }
  return true;
}

bool readBool(const NrbfMessage& m, const NrbfObject& o, const char* name, bool& out, std::string& error) {
  const NrbfValue* v = memberOf(m, o, name, error);
  if (!v) return false;
  // Checked by type first, so an integer 0 or 1 is refused rather than converted; out is untouched
  // on failure.
  if (!v->isBoolean()) {
    error = std::string("member ") + name + " is not a Boolean";
    return false;
  }
  out = v->asBool();
  return true;
}

// Accepts two forms: an enumeration object holding value__, or a bare 32-bit integer. Any other
// form is an error and leaves out unchanged.
bool readLang(const NrbfMessage& m, const NrbfObject& o, const char* name, LangToChoose& out, std::string& error) {
  const NrbfValue* v = memberOf(m, o, name, error);
  if (!v) return false;
  int32_t raw = 0;
  if (v->kind == NrbfValue::Kind::Object && v->object) {
    // An enumeration arrives as its class with the underlying value.
    const NrbfObject& e = *v->object;
    if (nrbfShortTypeName(e.cls->name) != "LangToChoose") {
      error = std::string("member ") + name + " is a " + e.cls->name + ", not a LangToChoose";
      return false;
    }
    const NrbfValue* u = m.resolve(e.member("value__"));
    if (!u || !u->asInt32(raw)) {
      error = std::string("member ") + name + " has no integer value__";
      return false;
    }
  } else if (!v->asInt32(raw)) {
    error = std::string("member ") + name + " is not a LangToChoose";
    return false;
  }
  // Out of range is repaired, not refused: the call still succeeds, so one odd language does not
  // cost the player the other settings. The test relies on English being the lowest enumerator and
  // German the highest; a language added outside those bounds would be reset to English.
  if (raw < int32_t(LangToChoose::English) || raw > int32_t(LangToChoose::German)) {
    // Every text is looked up by language: an unknown one would leave the game without words.
    Log::write("Settings: " + std::string(name) + " " + std::to_string(raw) +
               " is not a known language; English is used");
    raw = int32_t(LangToChoose::English);
  }
  out = LangToChoose(raw);
  return true;
}

}  // namespace

// The caller must put a value of the expected type in out beforehand, since that type selects the
// reader. The pointers from get_if point into out, so the readers write the result in place.
bool SettingsNrbf::readMember(const NrbfMessage& m, const NrbfObject& o, const char* name, Value& out,
                              std::string& error) {
  if (auto* i = std::get_if<int32_t>(&out)) return readInt32(m, o, name, *i, error);
  if (auto* b = std::get_if<bool>(&out)) return readBool(m, o, name, *b, error);
  return readLang(m, o, name, std::get<LangToChoose>(out), error);
}

}  // namespace mw
