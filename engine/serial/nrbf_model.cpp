/*
 * Builds and queries the values of a message's object graph. Objects are shared by pointer, while
 * a reference holds only an id that is looked up in the message's table, so cyclic graphs create
 * no ownership cycles. Integers of every width share one 64-bit field, and the primitive type
 * tells how to read it back.
 */
#include "engine/serial/nrbf_model.h"

namespace mw {

bool nrbfIsValuePrimitive(uint8_t p) {
  // The enumeration has no 4, so the range 1..16 needs that gap cut out.
  return p >= 1 && p <= 16 && p != 4;
}

int NrbfClassInfo::memberIndex(std::string_view memberName) const {
  for (size_t i = 0; i < members.size(); ++i)
    if (members[i].name == memberName) return int(i);
  return -1;
}

NrbfValue NrbfValue::null() { return {}; }

NrbfValue NrbfValue::boolean(bool b) { return ofPrimitive(NrbfPrimitive::Boolean, b ? 1 : 0); }

NrbfValue NrbfValue::int32(int32_t v) {
  // Widened with its sign, so -1 sets all 64 bits and asInt32 gets -1 back.
  return ofPrimitive(NrbfPrimitive::Int32, uint64_t(int64_t(v)));
}

NrbfValue NrbfValue::ofPrimitive(NrbfPrimitive p, uint64_t bits) {
  NrbfValue v;
  v.kind = Kind::Primitive;
  v.primitive = p;
  v.bits = bits;
  return v;
}

NrbfValue NrbfValue::string(std::string s) {
  NrbfValue v;
  v.kind = Kind::String;
  v.text = std::move(s);
  return v;
}

NrbfValue NrbfValue::ofObject(std::shared_ptr<NrbfObject> o) {
  NrbfValue v;
  v.kind = Kind::Object;
  // Read before the move below empties `o`; a null object keeps id 0.
  if (o) v.id = o->id;
  v.object = std::move(o);
  return v;
}

NrbfValue NrbfValue::reference(int32_t target) {
  NrbfValue v;
  v.kind = Kind::Reference;
  v.id = target;
  return v;
}

bool NrbfValue::isInteger() const {
  if (kind != Kind::Primitive) return false;
  switch (primitive) {
    case NrbfPrimitive::Byte: case NrbfPrimitive::SByte: case NrbfPrimitive::Int16:
    case NrbfPrimitive::UInt16: case NrbfPrimitive::Int32: case NrbfPrimitive::UInt32:
    case NrbfPrimitive::Int64: case NrbfPrimitive::UInt64:
      return true;
    default:
      return false;
  }
}

bool NrbfValue::asInt32(int32_t& out) const {
  if (!isInteger()) return false;
  bool isUnsigned = primitive == NrbfPrimitive::Byte || primitive == NrbfPrimitive::UInt16 ||
                    primitive == NrbfPrimitive::UInt32 || primitive == NrbfPrimitive::UInt64;
  if (isUnsigned) {
    // Compared as unsigned: a UInt32 of 3000000000 is refused instead of turning negative.
    if (bits > uint64_t(INT32_MAX)) return false;
    out = int32_t(bits);
    return true;
  }
  int64_t s = int64_t(bits);
  if (s < INT32_MIN || s > INT32_MAX) return false;
  out = int32_t(s);
  return true;
}

const NrbfValue* NrbfObject::member(std::string_view memberName) const {
  if (!cls) return nullptr;
  int i = cls->memberIndex(memberName);
  // The value list may be shorter than the class's member list.
  if (i < 0 || size_t(i) >= values.size()) return nullptr;
  return &values[size_t(i)];
}

std::string_view nrbfShortTypeName(std::string_view fullName) {
  // The view returned points into fullName's characters, which must outlive it.
  size_t cut = fullName.find_last_of(".+");
  return cut == std::string_view::npos ? fullName : fullName.substr(cut + 1);
}

const NrbfValue* NrbfMessage::find(int32_t id) const {
  auto it = objects.find(id);
  return it == objects.end() ? nullptr : &it->second;
}

const NrbfValue* NrbfMessage::resolve(const NrbfValue* v) const {
  // Follows one step; an id missing from the table gives null.
  if (v && v->kind == NrbfValue::Kind::Reference) return find(v->id);
  return v;
}

}  // namespace mw
