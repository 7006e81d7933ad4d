/*
 * Turns binary serialization messages into NrbfMessage graphs, one per call, and stops at the
 * first thing it does not accept. A recursive parser walks the records: a class record reads its
 * member values in place, and such a value may be another class record. Classes, libraries and
 * objects enter tables keyed by id as they are met, while references are only noted and checked
 * once the message has ended. Failures travel as exceptions inside the parser; readMessage turns
 * them into false, an error text and an emptied message.
 */
#include "engine/serial/nrbf_reader.h"

#include <vector>

namespace mw {

namespace {

// Thrown inside the parser only; readMessage turns it into error().
struct ParseError {
  std::string message;
};

std::string at(size_t offset) { return " at offset " + std::to_string(offset); }

// Serves one message: the class table lives here, so metadata ids do not carry over to the next.
// It borrows the bytes and fills the caller's message directly, so both must outlive it.
class Parser {
 public:
  Parser(const uint8_t* d, size_t n, size_t pos, NrbfMessage& m) : d_(d), n_(n), pos_(pos), m_(m) {}

  size_t pos() const { return pos_; }

  // Takes the header, then records up to MessageEnd. Whatever follows stays unread, and pos() then
  // points at it, which is where the next message begins.
  void message() {
    uint8_t rt = u8("record type");
    if (rt != uint8_t(NrbfRecord::SerializedStreamHeader))
      fail("expected a serialization header, found record type " + std::to_string(rt) + at(pos_ - 1));
    m_.rootId = i32("root id");
    m_.headerId = i32("header id");
    int32_t major = i32("major version");
    int32_t minor = i32("minor version");
    if (major != 1 || minor != 0)
      fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
    for (;;) {
      size_t start = pos_;
      uint8_t t = u8("record type");
      if (t == uint8_t(NrbfRecord::MessageEnd)) break;
      topRecord(t, start);
    }
    // Checked only now because a reference may point forward, or back to an object whose members
    // are still being read. `where` is the offset of the reference record.
    for (auto& [id, where] : references_)
      if (!m_.objects.count(id))
        fail("reference to object id " + std::to_string(id) + at(where) + " has no object");
    if (!m_.objects.count(m_.rootId)) fail("root object id " + std::to_string(m_.rootId) + " is missing");
  }

 private:
  [[noreturn]] void fail(const std::string& why) { throw ParseError{why}; }

  void need(size_t k, const char* what) {
    // Compares with the bytes left instead of adding k to pos_, so a huge k cannot overflow. This
    // relies on pos_ never exceeding n_.
    if (n_ - pos_ < k) fail(std::string("input ends inside ") + what + at(pos_));
  }
  uint8_t u8(const char* what) {
    need(1, what);
    return d_[pos_++];
  }
  uint64_t le(size_t k, const char* what) {
    need(k, what);
    uint64_t v = 0;
    // Lowest byte first: 2C 01 gives 0x2C + (0x01 << 8) = 300. k may be at most 8, the width of
    // the result.
    for (size_t i = 0; i < k; ++i) v |= uint64_t(d_[pos_ + i]) << (8 * i);
    pos_ += k;
    return v;
  }
  int32_t i32(const char* what) { return int32_t(uint32_t(le(4, what))); }

  // 7-bit encoded length (at most five bytes, at most 2^31 - 1), then that many UTF-8 bytes.
  std::string lps(const char* what) {
    uint32_t len = 0;
    for (int i = 0;; ++i) {
      uint8_t b = u8(what);
      // The fifth byte supplies bits 28 to 30, so only its low three bits may be set. The mask
      // also refuses a continuation bit there, which is what ends the loop.
      if (i == 4 && (b & 0xF8)) fail(std::string("bad length prefix of ") + what + at(pos_ - 1));
      // Seven bits per byte, lowest group first: AC 02 gives 0x2C + (2 << 7) = 300.
      len |= uint32_t(b & 0x7F) << (7 * i);
      if (!(b & 0x80)) break;
    }
    // Checked before the string is built, so a false length allocates nothing.
    need(len, what);
    std::string s(reinterpret_cast<const char*>(d_ + pos_), len);
    pos_ += len;
    return s;
  }

  void library() {
    size_t start = pos_;
    int32_t id = i32("library id");
    std::string name = lps("library name");
    if (!m_.libraries.emplace(id, std::move(name)).second)
      fail("library id " + std::to_string(id) + " defined twice" + at(start));
  }

  void addObject(int32_t id, const NrbfValue& v, size_t where) {
    if (id == 0) fail("object id 0" + at(where));
    // emplace leaves an existing entry alone, and its false result reveals the duplicate.
    if (!m_.objects.emplace(id, v).second)
      fail("object id " + std::to_string(id) + " defined twice" + at(where));
  }

  // The values returned by classRecord and stringRecord can be dropped here, since both have
  // already entered them in the object table.
  void topRecord(uint8_t t, size_t start) {
    switch (NrbfRecord(t)) {
      case NrbfRecord::BinaryLibrary:
        library();
        return;
      case NrbfRecord::ClassWithId:
      case NrbfRecord::SystemClassWithMembers:
      case NrbfRecord::ClassWithMembers:
      case NrbfRecord::SystemClassWithMembersAndTypes:
      case NrbfRecord::ClassWithMembersAndTypes:
        classRecord(t, start, 0);
        return;
      case NrbfRecord::BinaryObjectString:
        stringRecord(start);
        return;
      default:
        unexpected(t, start);
    }
  }

  // Always throws, so callers can end a switch with it and return nothing.
  [[noreturn]] void unexpected(uint8_t t, size_t start) {
    switch (NrbfRecord(t)) {
      case NrbfRecord::BinaryArray:
      case NrbfRecord::ArraySinglePrimitive:
      case NrbfRecord::ArraySingleObject:
      case NrbfRecord::ArraySingleString:
        fail("array record (type " + std::to_string(t) + ")" + at(start) + " is not supported");
      case NrbfRecord::ObjectNullMultiple:
      case NrbfRecord::ObjectNullMultiple256:
        fail("null run outside an array" + at(start));
      default:
        fail("unexpected record type " + std::to_string(t) + at(start));
    }
  }

  NrbfValue stringRecord(size_t start) {
    int32_t id = i32("string id");
    NrbfValue v = NrbfValue::string(lps("string"));
    v.id = id;
    addObject(id, v, start);
    return v;
  }

  // Lets only value types through, so primitive() gets no Null, String or undefined type from the
  // input.
  NrbfPrimitive primitiveType(const char* what) {
    size_t where = pos_;
    uint8_t p = u8(what);
    if (!nrbfIsValuePrimitive(p)) fail("invalid primitive type " + std::to_string(p) + at(where));
    return NrbfPrimitive(p);
  }

  // Reads a bare value whose type is already known; no record byte stands before it.
  NrbfValue primitive(NrbfPrimitive p) {
    size_t where = pos_;
    switch (p) {
      case NrbfPrimitive::Boolean: {
        uint8_t b = u8("Boolean");
        if (b > 1) fail("Boolean byte " + std::to_string(b) + at(where) + " is neither 0 nor 1");
        return NrbfValue::ofPrimitive(p, b);
      }
      case NrbfPrimitive::Byte:
        return NrbfValue::ofPrimitive(p, u8("Byte"));
      case NrbfPrimitive::SByte:
        // The cast to the narrow signed type comes first so that widening copies the sign: byte FE
        // becomes -2, not 254. Int16 and Int32 do the same.
        return NrbfValue::ofPrimitive(p, uint64_t(int64_t(int8_t(u8("SByte")))));
      case NrbfPrimitive::Int16:
        return NrbfValue::ofPrimitive(p, uint64_t(int64_t(int16_t(uint16_t(le(2, "Int16"))))));
      case NrbfPrimitive::UInt16:
        return NrbfValue::ofPrimitive(p, le(2, "UInt16"));
      case NrbfPrimitive::Int32:
        return NrbfValue::ofPrimitive(p, uint64_t(int64_t(int32_t(uint32_t(le(4, "Int32"))))));
      case NrbfPrimitive::UInt32:
        return NrbfValue::ofPrimitive(p, le(4, "UInt32"));
      case NrbfPrimitive::Single:
        return NrbfValue::ofPrimitive(p, le(4, "Single"));
      case NrbfPrimitive::Int64:
      case NrbfPrimitive::UInt64:
      case NrbfPrimitive::Double:
      case NrbfPrimitive::TimeSpan:
      case NrbfPrimitive::DateTime:
        return NrbfValue::ofPrimitive(p, le(8, "64-bit value"));
      case NrbfPrimitive::Decimal: {
        NrbfValue v = NrbfValue::ofPrimitive(p, 0);
        v.text = lps("Decimal");
        return v;
      }
      case NrbfPrimitive::Char: {
        uint8_t b0 = u8("Char");
        // The lead byte tells how many bytes follow: below 80 none, C0..DF one, E0..EF two, F0..F7
        // three. Anything else, such as a stray continuation byte, gives -1.
        int extra = b0 < 0x80 ? 0 : (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : (b0 & 0xF8) == 0xF0 ? 3 : -1;
        if (extra < 0) fail("invalid UTF-8 in Char" + at(where));
        uint32_t cp = extra == 0 ? b0 : extra == 1 ? (b0 & 0x1F) : extra == 2 ? (b0 & 0x0F) : (b0 & 0x07);
        for (int i = 0; i < extra; ++i) {
          uint8_t b = u8("Char");
          if ((b & 0xC0) != 0x80) fail("invalid UTF-8 in Char" + at(where));
          // Each continuation byte adds six bits: E2 82 AC starts with 2, then gives 130, then
          // 8364 (U+20AC).
          cp = (cp << 6) | (b & 0x3F);
        }
        NrbfValue v = NrbfValue::ofPrimitive(p, cp);
        v.text.assign(reinterpret_cast<const char*>(d_ + where), pos_ - where);
        return v;
      }
      default:
        fail("invalid primitive type " + std::to_string(int(p)) + at(where));
    }
  }

  // Reads in the order of the format: object id, class name, member count, all names, the types if
  // the record has them, and last the library id of a non-system class. The object id goes back
  // through `objectId` because it belongs to the object, not to the class.
  std::shared_ptr<NrbfClassInfo> classInfo(bool system, bool typed, int32_t& objectId) {
    auto cls = std::make_shared<NrbfClassInfo>();
    cls->system = system;
    cls->typed = typed;
    objectId = i32("object id");
    cls->name = lps("class name");
    size_t where = pos_;
    int32_t count = i32("member count");
    // Nothing is allocated for members the input cannot hold: each takes at least its
    // name's length byte and a value byte, and a typed one its type byte too.
    const size_t leastPerMember = typed ? 3 : 2;
    // With 10 bytes left, a typed class can have at most 10 / 3 = 3 members, so a count of 4
    // fails. The sign is tested first because a negative count would become huge as size_t.
    if (count < 0 || size_t(count) > remaining() / leastPerMember)
      fail("member count " + std::to_string(count) + at(where) + " does not fit the input");
    cls->members.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
      cls->members.emplace_back();
      cls->members.back().name = lps("member name");
    }
    if (typed) {
      // The type bytes of all members come first, then the extra data of those that have some,
      // hence two loops. An Int32 member followed by a Class member reads as 0, 4, then 8, then
      // the class name and library id.
      for (auto& mi : cls->members) {
        size_t w = pos_;
        uint8_t bt = u8("member type");
        // PrimitiveArray is the highest value, so the cast below gives a declared enumerator.
        if (bt > uint8_t(NrbfBinaryType::PrimitiveArray)) fail("invalid member type " + std::to_string(bt) + at(w));
        mi.type = NrbfBinaryType(bt);
      }
      for (auto& mi : cls->members) {
        switch (mi.type) {
          case NrbfBinaryType::Primitive:
          case NrbfBinaryType::PrimitiveArray:
            mi.primitive = primitiveType("member primitive type");
            break;
          case NrbfBinaryType::SystemClass:
            mi.typeName = lps("member class name");
            break;
          case NrbfBinaryType::Class:
            mi.typeName = lps("member class name");
            mi.libraryId = i32("member library id");
            break;
          default:
            break;
        }
      }
    }
    if (!system) {
      size_t w = pos_;
      cls->libraryId = i32("library id");
      // The library record must come before the first class that names it.
      if (!m_.libraries.count(cls->libraryId))
        fail("class " + cls->name + " names library id " + std::to_string(cls->libraryId) + " that is not defined" + at(w));
    }
    return cls;
  }

  // Depth is 0 at the top and grows by one per nested object. The limit bounds the recursion, so
  // deeply nested input gives an error instead of exhausting the stack.
  NrbfValue classRecord(uint8_t t, size_t start, int depth) {
    if (depth > Parser::kMaxDepth) fail("objects nested more than " + std::to_string(kMaxDepth) + " deep" + at(start));
    auto obj = std::make_shared<NrbfObject>();
    int32_t objectId = 0;
    switch (NrbfRecord(t)) {
      case NrbfRecord::ClassWithId: {
        // This record holds only its own id and that of an earlier object whose record spelled the
        // class out; the description is shared, not copied. Its own id does not enter metadata_,
        // so later records must name that earlier object too.
        objectId = i32("object id");
        size_t w = pos_;
        int32_t metadataId = i32("metadata id");
        auto it = metadata_.find(metadataId);
        if (it == metadata_.end()) fail("class metadata id " + std::to_string(metadataId) + " is not defined" + at(w));
        obj->cls = it->second;
        break;
      }
      case NrbfRecord::SystemClassWithMembers:
        obj->cls = classInfo(true, false, objectId);
        break;
      case NrbfRecord::ClassWithMembers:
        obj->cls = classInfo(false, false, objectId);
        break;
      case NrbfRecord::SystemClassWithMembersAndTypes:
        obj->cls = classInfo(true, true, objectId);
        break;
      default:
        obj->cls = classInfo(false, true, objectId);
        break;
    }
    obj->id = objectId;
    if (NrbfRecord(t) != NrbfRecord::ClassWithId) {
      if (objectId == 0) fail("object id 0" + at(start));
      // Registered before the members are read, so an object nested inside this one can already
      // reuse its class.
      if (!metadata_.emplace(objectId, obj->cls).second)
        fail("object id " + std::to_string(objectId) + " defined twice" + at(start));
    }
    // Reused metadata can declare more members than are left to read: each value takes a byte.
    if (obj->cls->members.size() > remaining())
      fail("class " + obj->cls->name + " has " + std::to_string(obj->cls->members.size()) + " members" + at(start) +
           " but the input ends sooner");
    obj->values.reserve(obj->cls->members.size());
    // Values come without names, in the class's order. Keeping values[i] matched to members[i] is
    // what NrbfObject::member relies on.
    for (const auto& mi : obj->cls->members) obj->values.push_back(memberValue(mi, obj->cls->typed, depth));
    NrbfValue v = NrbfValue::ofObject(obj);
    // Added after its members, so nested objects enter the table first. An id already taken by a
    // string or another object is caught here.
    addObject(objectId, v, start);
    return v;
  }

  size_t remaining() const { return n_ - pos_; }

  NrbfValue memberValue(const NrbfMemberInfo& mi, bool typed, int depth) {
    if (typed && mi.type == NrbfBinaryType::Primitive) return primitive(mi.primitive);
    // Without declared types the member counts as Object, the one type that passes all the checks
    // below.
    NrbfBinaryType type = typed ? mi.type : NrbfBinaryType::Object;
    size_t start = pos_;
    uint8_t t = u8("member value");
    // Library records may stand before a member's value. `start` moves along with them so that
    // errors name the value's own record.
    while (t == uint8_t(NrbfRecord::BinaryLibrary)) {
      library();
      start = pos_;
      t = u8("member value");
    }
    // fail() throws, so the return after a call to this is not reached on a mismatch.
    auto wrongKind = [&](const char* found) {
      fail(std::string(found) + " for member " + mi.name + at(start));
    };
    switch (NrbfRecord(t)) {
      case NrbfRecord::ObjectNull:
        return NrbfValue::null();
      case NrbfRecord::MemberReference: {
        int32_t id = i32("reference");
        // The target may not have been read yet, so only the id and the offset are kept for the
        // check at the end of message().
        references_.emplace_back(id, start);
        return NrbfValue::reference(id);
      }
      case NrbfRecord::BinaryObjectString:
        if (type != NrbfBinaryType::String && type != NrbfBinaryType::Object) wrongKind("a string");
        return stringRecord(start);
      case NrbfRecord::MemberPrimitiveTyped:
        if (type != NrbfBinaryType::Object) wrongKind("a typed primitive");
        // The value names its own type: after the record byte, 08 2A 00 00 00 is the Int32 42.
        return primitive(primitiveType("primitive type"));
      case NrbfRecord::ClassWithId:
      case NrbfRecord::SystemClassWithMembers:
      case NrbfRecord::ClassWithMembers:
      case NrbfRecord::SystemClassWithMembersAndTypes:
      case NrbfRecord::ClassWithMembersAndTypes:
        if (type != NrbfBinaryType::Object && type != NrbfBinaryType::Class && type != NrbfBinaryType::SystemClass)
          wrongKind("an object");
        return classRecord(t, start, depth + 1);
      default:
        unexpected(t, start);
    }
  }

  static constexpr int kMaxDepth = NrbfReader::kMaxDepth;

  const uint8_t* d_;
  size_t n_;
  size_t pos_;
  NrbfMessage& m_;
  std::map<int32_t, std::shared_ptr<const NrbfClassInfo>> metadata_;
  std::vector<std::pair<int32_t, size_t>> references_;
};

}  // namespace

// Null data counts as empty input whatever size is given, so the first read reports an early end.
NrbfReader::NrbfReader(const uint8_t* data, size_t size) : data_(data), size_(data ? size : 0) {}

bool NrbfReader::readMessage(NrbfMessage& out) {
  error_.clear();
  out = NrbfMessage{};
  Parser p(data_, size_, pos_, out);
  try {
    p.message();
  } catch (const ParseError& e) {
    error_ = e.message;
    // The parser fills `out` as it goes, so the part read before the failure is cleared away.
    out = NrbfMessage{};
    pos_ = size_;  // a broken stream cannot be resynchronised
    return false;
  } catch (const std::bad_alloc&) {
    error_ = "out of memory";
    out = NrbfMessage{};
    pos_ = size_;
    return false;
  }
  pos_ = p.pos();
  return true;
}

// Accepts a message whose root is a boxed Int32. `out` is written only on success, because asInt32
// comes last in the test and leaves it alone when it fails; `error` is set only on failure.
bool nrbfBoxedInt32(const NrbfMessage& m, int32_t& out, std::string& error) {
  const NrbfValue* root = m.root();
  if (!root || root->kind != NrbfValue::Kind::Object || !root->object) {
    error = "the message holds no object";
    return false;
  }
  const NrbfObject& o = *root->object;
  // A class of the same name that comes from a library record is refused as well.
  if (!o.cls->system || o.cls->name != "System.Int32") {
    error = "expected a System.Int32, found " + o.cls->name;
    return false;
  }
  const NrbfValue* v = o.member("m_value");
  // m_value must be a direct Int32; a reference is not followed, and other integer types are
  // refused even when the number would fit.
  if (!v || v->kind != NrbfValue::Kind::Primitive || v->primitive != NrbfPrimitive::Int32 || !v->asInt32(out)) {
    error = "System.Int32 without an Int32 m_value";
    return false;
  }
  return true;
}

}  // namespace mw
