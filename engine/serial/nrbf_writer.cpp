/*
 * Turns an object graph into the bytes of one message and appends them only when the whole graph
 * could be written. writeMessage gives an empty buffer to a new Emitter; message() writes the
 * header, the root and the end marker, while object() and value() call each other down the graph.
 * The id counter, the library id and the list of written classes are shared by that whole walk, so
 * the order of calls decides the ids. A graph that breaks a rule throws WriteError, which
 * writeMessage turns into false and an error text.
 */
#include "engine/serial/nrbf_writer.h"

#include <utility>

namespace mw {

namespace {

// Carries the reason out of any depth of the recursion; writeMessage catches it, so it does not
// reach the caller.
struct WriteError {
  std::string message;
};

// Two class records that the reader would take as the same class.
bool sameClass(const NrbfClassInfo& a, const NrbfClassInfo& b) {
  // Equal member counts are settled here, so the loop can index both lists with one bound.
  if (a.name != b.name || a.system != b.system || a.members.size() != b.members.size()) return false;
  for (size_t i = 0; i < a.members.size(); ++i) {
    const NrbfMemberInfo& x = a.members[i];
    const NrbfMemberInfo& y = b.members[i];
    // Members are compared position by position, because values are written in member order
    // without names: the same members in another order make another class.
    if (x.name != y.name || x.type != y.type || x.primitive != y.primitive || x.typeName != y.typeName) return false;
  }
  return true;
}

// Serves a single message: ids and class back references mean something only within it. It holds
// references to the buffer and the library name, so both must outlive it.
class Emitter {
 public:
  Emitter(std::vector<uint8_t>& out, const std::string& library) : out_(out), library_(library) {}

  void message(const NrbfObject& root) {
    // Ids come from one counter, as the serializer hands them out: the root first, then
    // the library, then nested values (negated) and strings in writing order.
    int32_t rootId = next_++;
    u8(uint8_t(NrbfRecord::SerializedStreamHeader));
    i32(rootId);
    i32(-1);
    i32(1);
    i32(0);
    // The root keeps its positive id; value() passes negated ids for nested objects.
    object(root, rootId, 0);
    u8(uint8_t(NrbfRecord::MessageEnd));
  }

 private:
  [[noreturn]] void fail(const std::string& why) { throw WriteError{why}; }

  void u8(uint8_t v) { out_.push_back(v); }
  // Writes the low k bytes, lowest first: le(0x01020304, 4) gives 04 03 02 01. Higher bytes are
  // dropped, so k must match the width of the type.
  void le(uint64_t v, int k) {
    for (int i = 0; i < k; ++i) out_.push_back(uint8_t(v >> (8 * i)));
  }
  void i32(int32_t v) { le(uint32_t(v), 4); }
  void lps(const std::string& s) {
    uint32_t n = uint32_t(s.size());
    // Tests the full size, not n, which the cast may already have cut short.
    if (s.size() > 0x7FFFFFFFu) fail("string too long");
    // The byte length goes out in groups of seven bits, low group first, with the high bit set
    // while more follow: 300 becomes AC 02. Testing at the end lets an empty string still write
    // its single 00.
    do {
      uint8_t b = n & 0x7F;
      n >>= 7;
      if (n) b |= 0x80;
      u8(b);
    } while (n);
    out_.insert(out_.end(), s.begin(), s.end());
  }

  // The first call writes the library record, later ones only return its id. That first call must
  // therefore come between records, never in the middle of one; object() sees to it before writing
  // its own record.
  int32_t libraryId() {
    if (libraryId_ == 0) {
      libraryId_ = next_++;
      u8(uint8_t(NrbfRecord::BinaryLibrary));
      i32(libraryId_);
      lps(library_);
    }
    return libraryId_;
  }

  void object(const NrbfObject& o, int32_t id, int depth) {
    // The root has depth 0. The limit also ends the recursion for a graph that contains itself.
    if (depth > 64) fail("objects nested too deeply");
    if (!o.cls) fail("object without a class");
    const NrbfClassInfo& c = *o.cls;
    if (o.values.size() != c.members.size()) fail("class " + c.name + ": values do not match members");
    // The serializer looks up the library of the object and of its members' types before
    // it writes the object's record, so a new library record comes first.
    if (!c.system) libraryId();
    for (size_t i = 0; i < c.members.size(); ++i) {
      if (c.members[i].type == NrbfBinaryType::Class) libraryId();
      const NrbfValue& v = o.values[i];
      // A member declared as a plain object does not tell that its value needs the library, so the
      // value's own class is looked at too.
      if (v.kind == NrbfValue::Kind::Object && v.object && v.object->cls && !v.object->cls->system) libraryId();
    }
    // A class already written is referred to by the id of its first object, but only when
    // its members are the same: two classes of one name (a damaged file read back) each
    // get their own record, or the second's values would be read against the first's members.
    const int32_t* seen = nullptr;
    for (const auto& [written, firstId] : metadata_)
      if (sameClass(*written, c)) {
        seen = &firstId;
        break;
      }
    if (seen) {
      // A repeated class costs only two ids: a second object with id -5 whose class first appeared
      // on -3 writes -5, then -3, then its values.
      u8(uint8_t(NrbfRecord::ClassWithId));
      i32(id);
      i32(*seen);
    } else {
      // Registered before the values are written, so a nested object of the same class already
      // finds this entry.
      metadata_.emplace_back(&c, id);
      u8(uint8_t(c.system ? NrbfRecord::SystemClassWithMembersAndTypes : NrbfRecord::ClassWithMembersAndTypes));
      i32(id);
      lps(c.name);
      i32(int32_t(c.members.size()));
      // The layout goes by column: all names, then all type bytes, then the extra details of those
      // types that have any.
      for (auto& m : c.members) lps(m.name);
      for (auto& m : c.members) u8(uint8_t(m.type));
      for (auto& m : c.members) {
        switch (m.type) {
          case NrbfBinaryType::Primitive:
          case NrbfBinaryType::PrimitiveArray:
            if (!nrbfIsValuePrimitive(uint8_t(m.primitive))) fail("member " + m.name + ": invalid primitive type");
            u8(uint8_t(m.primitive));
            break;
          case NrbfBinaryType::SystemClass:
            lps(m.typeName);
            break;
          case NrbfBinaryType::Class:
            lps(m.typeName);
            // The library record is out by now, so this adds just the id.
            i32(libraryId());
            break;
          default:
            break;
        }
      }
      if (!c.system) i32(libraryId());
    }
    // Values follow in member order with nothing to name them; the class record alone tells how to
    // read them.
    for (size_t i = 0; i < c.members.size(); ++i) value(c.members[i], o.values[i], depth);
  }

  void value(const NrbfMemberInfo& m, const NrbfValue& v, int depth) {
    // Members of primitive type are written bare. Every other value starts with a record byte that
    // says what follows.
    if (m.type == NrbfBinaryType::Primitive) {
      if (v.kind != NrbfValue::Kind::Primitive || v.primitive != m.primitive)
        fail("member " + m.name + ": value is not of its primitive type");
      primitive(v);
      return;
    }
    switch (v.kind) {
      case NrbfValue::Kind::Null:
        u8(uint8_t(NrbfRecord::ObjectNull));
        return;
      case NrbfValue::Kind::Reference:
        u8(uint8_t(NrbfRecord::MemberReference));
        // The id goes out as stored in the graph, so it must already match one handed out in this
        // message.
        i32(v.id);
        return;
      case NrbfValue::Kind::String:
        if (m.type != NrbfBinaryType::String && m.type != NrbfBinaryType::Object)
          fail("member " + m.name + ": a string in a member of another type");
        u8(uint8_t(NrbfRecord::BinaryObjectString));
        i32(next_++);
        lps(v.text);
        return;
      case NrbfValue::Kind::Object:
        if (!v.object) fail("member " + m.name + ": empty object");
        if (m.type != NrbfBinaryType::Class && m.type != NrbfBinaryType::SystemClass && m.type != NrbfBinaryType::Object)
          fail("member " + m.name + ": an object in a member of another type");
        // The id is taken before descending, so a parent is numbered before its contents: with
        // root 1 and library 2, the first nested object is -3 and a string inside it 4.
        object(*v.object, -(next_++), depth + 1);
        return;
      case NrbfValue::Kind::Primitive:
        if (m.type != NrbfBinaryType::Object) fail("member " + m.name + ": a primitive in a non-primitive member");
        u8(uint8_t(NrbfRecord::MemberPrimitiveTyped));
        // The member's declared type does not say which primitive this is, so the value carries
        // its own type byte.
        u8(uint8_t(v.primitive));
        primitive(v);
        return;
    }
  }

  // Numbers are kept as raw bits, floating point included, so only the byte count depends on the
  // type.
  void primitive(const NrbfValue& v) {
    switch (v.primitive) {
      case NrbfPrimitive::Boolean: u8(v.bits ? 1 : 0); break;
      case NrbfPrimitive::Byte:
      case NrbfPrimitive::SByte: le(v.bits, 1); break;
      case NrbfPrimitive::Int16:
      case NrbfPrimitive::UInt16: le(v.bits, 2); break;
      case NrbfPrimitive::Int32:
      case NrbfPrimitive::UInt32:
      case NrbfPrimitive::Single: le(v.bits, 4); break;
      case NrbfPrimitive::Int64:
      case NrbfPrimitive::UInt64:
      case NrbfPrimitive::Double:
      case NrbfPrimitive::TimeSpan:
      case NrbfPrimitive::DateTime: le(v.bits, 8); break;
      case NrbfPrimitive::Decimal: lps(v.text); break;
      case NrbfPrimitive::Char: {
        uint32_t cp = uint32_t(v.bits);
        // Writes the code point as UTF-8 in one to four bytes: 0x20AC takes the three-byte branch
        // and gives E2 82 AC.
        if (cp < 0x80) u8(uint8_t(cp));
        else if (cp < 0x800) { u8(uint8_t(0xC0 | (cp >> 6))); u8(uint8_t(0x80 | (cp & 0x3F))); }
        else if (cp < 0x10000) { u8(uint8_t(0xE0 | (cp >> 12))); u8(uint8_t(0x80 | ((cp >> 6) & 0x3F))); u8(uint8_t(0x80 | (cp & 0x3F))); }
        else if (cp < 0x110000) { u8(uint8_t(0xF0 | (cp >> 18))); u8(uint8_t(0x80 | ((cp >> 12) & 0x3F))); u8(uint8_t(0x80 | ((cp >> 6) & 0x3F))); u8(uint8_t(0x80 | (cp & 0x3F))); }
        else fail("Char out of range");
        break;
      }
      default: fail("invalid primitive type " + std::to_string(int(v.primitive)));
    }
  }

  std::vector<uint8_t>& out_;
  const std::string& library_;
  int32_t next_ = 1;
  // Zero means the library record is not written yet; the counter starts at 1, so no real id is
  // zero.
  int32_t libraryId_ = 0;
  // The classes written so far (they live as long as the graph) with their first object's id.
  std::vector<std::pair<const NrbfClassInfo*, int32_t>> metadata_;
};

}  // namespace

NrbfWriter::NrbfWriter(std::string libraryName) : library_(std::move(libraryName)) {}

bool NrbfWriter::writeMessage(const NrbfObject& root) {
  error_.clear();
  std::vector<uint8_t> buf;
  try {
    // A new Emitter for each call restarts the ids at 1 and forgets the classes of earlier
    // messages.
    Emitter(buf, library_).message(root);
  } catch (const WriteError& e) {
    error_ = e.message;
    return false;
  }
  out_.insert(out_.end(), buf.begin(), buf.end());
  return true;
}

void NrbfWriter::writeBoxedInt32(int32_t value) {
  auto cls = std::make_shared<NrbfClassInfo>();
  cls->name = "System.Int32";
  // A system class needs no library record, so the message holds just the header, this object and
  // the end marker.
  cls->system = true;
  cls->members.push_back({"m_value", NrbfBinaryType::Primitive, NrbfPrimitive::Int32, {}, 0});
  NrbfObject o;
  o.cls = cls;
  o.values.push_back(NrbfValue::int32(value));
  writeMessage(o);
}

}  // namespace mw
