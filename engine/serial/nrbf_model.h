// The object graph of one binary serialization message ([MS-NRBF]): classes with their
// member names and types, member values, libraries and object ids. The reader fills it
// from bytes, the writer turns it back into bytes; record classes map to and from it.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mw {

enum class NrbfRecord : uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
};

enum class NrbfBinaryType : uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class NrbfPrimitive : uint8_t {
  None = 0,
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

// A primitive type that can be a member's value (the table's Null and String cannot).
bool nrbfIsValuePrimitive(uint8_t p);

struct NrbfMemberInfo {
  std::string name;
  NrbfBinaryType type = NrbfBinaryType::Object;
  NrbfPrimitive primitive = NrbfPrimitive::None;  // for Primitive and PrimitiveArray
  std::string typeName;                           // for SystemClass and Class
  int32_t libraryId = 0;                          // for Class
};

struct NrbfClassInfo {
  std::string name;      // full type name as written ("Ns.Outer+Inner")
  bool system = false;   // a type of the runtime's own library: no library record
  int32_t libraryId = 0;
  bool typed = true;     // the record carried member types
  std::vector<NrbfMemberInfo> members;

  int memberIndex(std::string_view memberName) const;  // -1 when absent
};

struct NrbfObject;

// A member value or a referenceable object of the message.
struct NrbfValue {
  enum class Kind : uint8_t { Null, Primitive, String, Object, Reference };
  Kind kind = Kind::Null;
  NrbfPrimitive primitive = NrbfPrimitive::None;
  // Primitives: integers (signed ones sign-extended), floats by bit pattern, Boolean 0/1,
  // Char as its code point, TimeSpan and DateTime as their raw 64 bits.
  uint64_t bits = 0;
  std::string text;  // String: its text; Char: its UTF-8 bytes; Decimal: its text
  int32_t id = 0;    // String and Object: own id; Reference: the id referred to
  std::shared_ptr<NrbfObject> object;

  static NrbfValue null();
  static NrbfValue boolean(bool b);
  static NrbfValue int32(int32_t v);
  static NrbfValue ofPrimitive(NrbfPrimitive p, uint64_t bits);
  static NrbfValue string(std::string s);
  static NrbfValue ofObject(std::shared_ptr<NrbfObject> o);
  static NrbfValue reference(int32_t target);

  bool isInteger() const;  // Byte, SByte, Int16 … UInt64
  // The integer if it is one and fits in 32 signed bits.
  bool asInt32(int32_t& out) const;
  bool isBoolean() const { return kind == Kind::Primitive && primitive == NrbfPrimitive::Boolean; }
  bool asBool() const { return bits != 0; }
};

struct NrbfObject {
  int32_t id = 0;
  std::shared_ptr<const NrbfClassInfo> cls;
  std::vector<NrbfValue> values;  // one per member of cls, in the class's member order

  const NrbfValue* member(std::string_view memberName) const;
};

// The type name without namespace or enclosing classes: "Ns.Outer+LangToChoose" → "LangToChoose".
std::string_view nrbfShortTypeName(std::string_view fullName);

struct NrbfMessage {
  int32_t rootId = 0;
  int32_t headerId = -1;
  std::map<int32_t, std::string> libraries;
  std::map<int32_t, NrbfValue> objects;  // every object and string of the message, by id

  const NrbfValue* find(int32_t id) const;
  const NrbfValue* root() const { return find(rootId); }
  // A reference's target (references always point at objects or strings); other values as they are.
  const NrbfValue* resolve(const NrbfValue* v) const;
};

}  // namespace mw
