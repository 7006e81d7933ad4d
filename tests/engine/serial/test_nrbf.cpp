// The binary serialization reader and writer on real bytes: what the platform's
// serializer writes, what other writers vary in, and what malformed input does.
#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>

#include "engine/serial/nrbf_reader.h"
#include "engine/serial/nrbf_writer.h"
#include "tests/support/nrbf_bytes.h"

using namespace mw;
using mwtest::Bytes;

// Heap bytes live at once while `gCounting`: every allocation of this test program goes
// through here, so a test can see the peak a call reaches.
namespace {
// Checks the binary reader and writer against byte strings spelled out in hex, so that a mistake
// made alike on both sides still shows. Tests either build an object tree, write it and compare or
// reread the bytes, or hand the reader bytes directly and look at the tree or the error text. The
// replaced global allocation functions feed two counters that run only inside peakHeapOf, which
// lets one test bound the memory used for a hostile member count. The counters are plain globals,
// so they serve one measured call at a time.
bool gCounting = false;
long long gLive = 0, gPeak = 0;
}  // namespace

// malloc may return null for a size of zero, which would look like exhaustion here, so a zero
// request asks for one byte. The default operator new[] calls this function, so array allocations
// are counted as well.
void* operator new(size_t n) {
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  if (gCounting) {
    // The usable size is counted instead of n because delete can ask malloc for the same figure
    // again; what is added for a block is then exactly what is taken off.
    gLive += (long long)malloc_usable_size(p);
    gPeak = std::max(gPeak, gLive);
  }
  return p;
}
void operator delete(void* p) noexcept {
  // A block that was allocated before counting began but is freed during it still lowers gLive, so
  // the figures are net of what was held at the start.
  if (p && gCounting) gLive -= (long long)malloc_usable_size(p);
  std::free(p);
}
// Compilers may call the sized form for objects of known size. Forwarding it keeps those frees in
// the count.
void operator delete(void* p, size_t) noexcept { operator delete(p); }

namespace {

// The most heap a call holds at once, beyond what was held before it.
template <class F>
long long peakHeapOf(F&& f) {
  // Both counters restart here, so a measured call must not itself contain another peakHeapOf: the
  // inner one would wipe the outer count and switch counting off.
  gLive = gPeak = 0;
  gCounting = true;
  f();
  gCounting = false;
  return gPeak;
}

// One full message: a 17-byte header (root id 1, header id -1, version 1.0), then record type 04
// with id 1, the 12-character name System.Int32, one member m_value of type 00 08 (primitive,
// Int32), the value 1 and the end byte 0B.
const char* kBoxedOne =
    "00 01000000 FFFFFFFF 01000000 00000000 04 01000000 0C 53797374656D2E496E743332 01000000 07 "
    "6D5F76616C7565 00 08 01000000 0B";

// Reads a single message and does not ask whether bytes are left over. The error text is copied
// out on success too, so a string reused between calls never keeps an old message.
bool readOne(const std::vector<uint8_t>& b, NrbfMessage& m, std::string* err = nullptr) {
  NrbfReader r(b.data(), b.size());
  bool ok = r.readMessage(m);
  if (err) *err = r.error();
  return ok;
}

// The order of members matters: an object's values are matched to them by index, so tests must
// fill values in this same order. Each call makes a separate class info, even for a name used
// before.
std::shared_ptr<NrbfClassInfo> cls(const std::string& name, std::vector<NrbfMemberInfo> members, bool system = false) {
  auto c = std::make_shared<NrbfClassInfo>();
  c->name = name;
  c->system = system;
  c->members = std::move(members);
  return c;
}

NrbfMemberInfo prim(const std::string& name, NrbfPrimitive p) {
  return {name, NrbfBinaryType::Primitive, p, {}, 0};
}

}  // namespace

// The same 54 bytes are used in both directions: the writer must produce them and the reader must
// accept them.
TEST(Nrbf, BoxedInt32IsTheFiftyFourBytes) {
  Bytes want = Bytes().hex(kBoxedOne);
  ASSERT_EQ(want.v.size(), 54u);
  // The library name must not show up in the output: System.Int32 is a system class, and the
  // expected bytes hold no library record.
  NrbfWriter w("Lib");
  w.writeBoxedInt32(1);
  EXPECT_EQ(w.bytes(), want.v);

  NrbfMessage m;
  ASSERT_TRUE(readOne(want.v, m));
  int32_t v = 0;
  std::string err;
  ASSERT_TRUE(nrbfBoxedInt32(m, v, err)) << err;
  EXPECT_EQ(v, 1);
  EXPECT_EQ(m.rootId, 1);
  EXPECT_EQ(m.headerId, -1);
}

// The tree is built by hand and compared byte for byte with the helper's record, so ids, record
// order and type information all have to agree, not just the values.
TEST(Nrbf, WriterLaysOutAnEnumMemberAsTheSerializerDoes) {
  auto lang = cls("LangToChoose", {prim("value__", NrbfPrimitive::Int32)});
  auto rec = cls("PurchaseSaver1", {prim("SaveVersion", NrbfPrimitive::Int32), prim("FxOn", NrbfPrimitive::Boolean),
                                    prim("MusicOn", NrbfPrimitive::Boolean),
                                    {"Language", NrbfBinaryType::Class, NrbfPrimitive::None, "LangToChoose", 0},
                                    prim("appAlreadyRated", NrbfPrimitive::Boolean)});
  // An enum travels as an object of its own class with the single member value__; here that holds
  // 3, the fourth argument of the expected record below.
  auto e = std::make_shared<NrbfObject>();
  e->cls = lang;
  e->values = {NrbfValue::int32(3)};
  NrbfObject o;
  o.cls = rec;
  o.values = {NrbfValue::int32(1), NrbfValue::boolean(true), NrbfValue::boolean(true), NrbfValue::ofObject(e),
              NrbfValue::boolean(false)};
  mwtest::RecordLayout layout;
  // Both sides get the same library text, since it is part of the bytes compared.
  layout.library = "Some.Library, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
  NrbfWriter w(layout.library);
  ASSERT_TRUE(w.writeMessage(o)) << w.error();
  EXPECT_EQ(w.bytes(), mwtest::record(1, true, true, 3, false, layout).v);
}

// Real files differ in ids, type names, member order and what follows the message.
TEST(Nrbf, ReadsWhatOtherWritersWrite) {
  struct Case {
    const char* what;
    mwtest::RecordLayout layout;
  };
  std::vector<Case> cases(4);
  cases[0] = {"inline enum id -3", {}};
  cases[1] = {"inline enum id +3", {}};
  // The other cases keep the layout's default id. A positive id must be taken for an inline object
  // just as a negative one is.
  cases[1].layout.enumId = 3;
  cases[2] = {"namespaced names", {}};
  cases[2].layout.enumName = "Ns.LangToChoose";
  cases[2].layout.className = "Ns.PurchaseSaver1";
  cases[3] = {"enclosing class", {}};
  cases[3].layout.enumName = "Outer+LangToChoose";
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes b = mwtest::record(7, true, false, 2, true, c.layout);
    b.hex("DEADBEEF 00");  // bytes after the message end are left alone
    NrbfReader r(b.v.data(), b.v.size());
    NrbfMessage m;
    ASSERT_TRUE(r.readMessage(m)) << r.error();
    // The five bytes added above must still be unread: a reader that ran past the end byte 0B
    // would break files holding several messages in a row.
    EXPECT_EQ(r.remaining(), 5u);
    const NrbfObject& o = *m.root()->object;
    // The short name drops what stands before the last part, so Ns.LangToChoose and
    // Outer+LangToChoose both have to compare equal to LangToChoose.
    EXPECT_EQ(nrbfShortTypeName(o.cls->name), "PurchaseSaver1");
    int32_t sv = 0;
    ASSERT_TRUE(o.member("SaveVersion")->asInt32(sv));
    EXPECT_EQ(sv, 7);
    EXPECT_TRUE(o.member("FxOn")->asBool());
    EXPECT_FALSE(o.member("MusicOn")->asBool());
    // resolve is applied before the kind is checked, so the lookup works whether a member holds
    // its object directly or refers to it by id.
    const NrbfValue* lang = m.resolve(o.member("Language"));
    ASSERT_EQ(lang->kind, NrbfValue::Kind::Object);
    EXPECT_EQ(nrbfShortTypeName(lang->object->cls->name), "LangToChoose");
    EXPECT_EQ(lang->object->id, c.layout.enumId);
    int32_t lv = 0;
    ASSERT_TRUE(lang->object->member("value__")->asInt32(lv));
    EXPECT_EQ(lv, 2);
  }
}

TEST(Nrbf, MembersInAnotherOrderAreFoundByName) {
  Bytes b;
  b.hex(mwtest::kHeader).hex("0C 02000000").str("L");
  b.hex("05 01000000").str("PurchaseSaver1").i32(3).str("MusicOn").str("Language").str("SaveVersion");
  // First the member types: primitive, class, primitive. Then the extra information in the same
  // order: 01 for Boolean, the class name with library 2, 08 for Int32. The last 02000000 is the
  // library of PurchaseSaver1 itself.
  b.hex("00 04 00").hex("01").str("LangToChoose").hex("02000000").hex("08").hex("02000000");
  // Values follow in member order: MusicOn is 01, then Language is a whole inline class record
  // with id -3 whose value__ is 1.
  b.hex("01").hex("05 FDFFFFFF").str("LangToChoose").hex("01000000").str("value__").hex("00 08 02000000").i32(1);
  b.i32(42).hex("0B");
  NrbfMessage m;
  std::string err;
  ASSERT_TRUE(readOne(b.v, m, &err)) << err;
  const NrbfObject& o = *m.root()->object;
  int32_t sv = 0;
  ASSERT_TRUE(o.member("SaveVersion")->asInt32(sv));
  EXPECT_EQ(sv, 42);
  EXPECT_TRUE(o.member("MusicOn")->asBool());
  // A member the file does not have gives a null pointer, so callers have to test the result of
  // member() before using it.
  EXPECT_EQ(o.member("FxOn"), nullptr);
}

TEST(Nrbf, EveryPrimitiveTypeRoundTrips) {
  struct P {
    NrbfPrimitive type;
    // Signed values are sign-extended to 64 bits and unsigned ones zero-extended; Int16 -2 is kept
    // as FFFFFFFFFFFFFFFE but takes only the two bytes FE FF on the wire. A Decimal is carried in
    // text, with bits left at 0.
    uint64_t bits;
    const char* text;
    const char* hexWire;  // what the member's value looks like on the wire
  };
  double d = -2.5;
  float f = 0.75f;
  uint64_t dbits, fbits32;
  uint32_t f32;
  std::memcpy(&dbits, &d, 8);
  // The float goes through a 32-bit variable first, so that widening it leaves the upper half
  // zero: 0.75 is 3F400000, written low byte first as 0000403F.
  std::memcpy(&f32, &f, 4);
  fbits32 = f32;
  std::vector<P> ps = {
      {NrbfPrimitive::Boolean, 1, "", "01"},
      {NrbfPrimitive::Byte, 0xFE, "", "FE"},
      {NrbfPrimitive::Char, 0xE9, "\xC3\xA9", "C3A9"},  // é, UTF-8
      {NrbfPrimitive::Decimal, 0, "-12.50", "062D31322E3530"},
      {NrbfPrimitive::Double, dbits, "", "00000000000004C0"},
      {NrbfPrimitive::Int16, uint64_t(int64_t(-2)), "", "FEFF"},
      {NrbfPrimitive::Int32, uint64_t(int64_t(-100000)), "", "6079FEFF"},
      {NrbfPrimitive::Int64, uint64_t(int64_t(-1)), "", "FFFFFFFFFFFFFFFF"},
      {NrbfPrimitive::SByte, uint64_t(int64_t(-128)), "", "80"},
      {NrbfPrimitive::Single, fbits32, "", "0000403F"},
      {NrbfPrimitive::TimeSpan, 600000000, "", "0046C32300000000"},
      {NrbfPrimitive::DateTime, 0x48D8E1C2A1B2C3D4ull, "", "D4C3B2A1C2E1D848"},
      {NrbfPrimitive::UInt16, 0xFFFF, "", "FFFF"},
      {NrbfPrimitive::UInt32, 0xFFFFFFFFull, "", "FFFFFFFF"},
      {NrbfPrimitive::UInt64, 0xFFFFFFFFFFFFFFFFull, "", "FFFFFFFFFFFFFFFF"},
  };
  std::vector<NrbfMemberInfo> members;
  NrbfObject o;
  Bytes wireValues;
  for (size_t i = 0; i < ps.size(); ++i) {
    // The members are named m0, m1 and so on; pushing member, value and expected bytes in the same
    // pass keeps the three lists in step.
    members.push_back(prim("m" + std::to_string(i), ps[i].type));
    NrbfValue v = NrbfValue::ofPrimitive(ps[i].type, ps[i].bits);
    v.text = ps[i].text;
    o.values.push_back(v);
    wireValues.hex(ps[i].hexWire);
  }
  o.cls = cls("AllTypes", members);
  NrbfWriter w("L");
  ASSERT_TRUE(w.writeMessage(o)) << w.error();
  // The values sit just before the message end, in member order.
  std::vector<uint8_t> tail(w.bytes().end() - 1 - wireValues.v.size(), w.bytes().end() - 1);
  // Comparing raw bytes before reading back catches an encoding error that the reader would undo
  // by making the same mistake.
  EXPECT_EQ(tail, wireValues.v);

  NrbfMessage m;
  std::string err;
  ASSERT_TRUE(readOne(w.bytes(), m, &err)) << err;
  const NrbfObject& back = *m.root()->object;
  for (size_t i = 0; i < ps.size(); ++i) {
    SCOPED_TRACE(i);
    const NrbfValue& v = back.values[i];
    EXPECT_EQ(v.primitive, ps[i].type);
    // Exact equality of the 64 bits also checks the extension rule: the Int16 must come back with
    // its upper 48 bits set, the UInt16 with them clear.
    EXPECT_EQ(v.bits, ps[i].bits);
    EXPECT_EQ(v.text, ps[i].text);
  }
}

TEST(Nrbf, ReferencesNullsStringsAndReusedMetadata) {
  // Root with a string member referring forward to a later string, a null object member,
  // an inline string, and two inline objects of one class, the second by metadata id.
  Bytes b;
  b.hex(mwtest::kHeader).hex("0C 02000000").str("L");
  b.hex("05 01000000").str("Holder").i32(5).str("a").str("b").str("c").str("p").str("q");
  // The five type bytes mean string, object, string, class, class. Only the two class members need
  // extra information, so Pt with library 2 appears twice; the final 02000000 belongs to Holder.
  b.hex("01 02 01 04 04").str("Pt").hex("02000000").str("Pt").hex("02000000").hex("02000000");
  b.hex("09 05000000");                 // a: reference to object 5
  b.hex("0A");                          // b: null
  b.hex("06 06000000").str("inline é");  // c
  b.hex("05 FDFFFFFF").str("Pt").i32(1).str("x").hex("00 08").hex("02000000").i32(10);
  // Record 01 carries no member list: it has its own id -4, then the id of an object whose class
  // it shares, then just the value.
  b.hex("01 FCFFFFFF FDFFFFFF").i32(12);  // q: same class as p, by metadata id -3
  b.hex("06 05000000").str("later");     // the object a refers to
  b.hex("0B");
  NrbfMessage m;
  std::string err;
  ASSERT_TRUE(readOne(b.v, m, &err)) << err;
  const NrbfObject& o = *m.root()->object;
  // The string with id 5 comes after the root's members, so this reference can be resolved only
  // once the message has been read to its end.
  const NrbfValue* a = m.resolve(o.member("a"));
  ASSERT_EQ(a->kind, NrbfValue::Kind::String);
  EXPECT_EQ(a->text, "later");
  EXPECT_EQ(o.member("b")->kind, NrbfValue::Kind::Null);
  EXPECT_EQ(o.member("c")->text, "inline \xC3\xA9");
  int32_t x = 0;
  ASSERT_TRUE(o.member("p")->object->member("x")->asInt32(x));
  EXPECT_EQ(x, 10);
  ASSERT_TRUE(o.member("q")->object->member("x")->asInt32(x));
  EXPECT_EQ(x, 12);
}

TEST(Nrbf, TwoClassesOfOneNameEachKeepTheirMembersWhenWritten) {
  // A damaged file can hold two classes of one name; writing what was read must not refer
  // the second to the first's members (found by the fuzzer).
  auto outer = cls("Box", {{"inner", NrbfBinaryType::Object, NrbfPrimitive::None, {}, 0},
                           {"twin", NrbfBinaryType::Object, NrbfPrimitive::None, {}, 0}});
  // These two have the same name and members but are separate class infos, and both share the name
  // Box with the outer class, whose two members are quite different.
  auto inner = cls("Box", {prim("n", NrbfPrimitive::Int32)});
  auto twin = cls("Box", {prim("n", NrbfPrimitive::Int32)});
  auto in = std::make_shared<NrbfObject>();
  in->cls = inner;
  in->values.push_back(NrbfValue::int32(7));
  auto tw = std::make_shared<NrbfObject>();
  tw->cls = twin;
  tw->values.push_back(NrbfValue::int32(8));
  NrbfObject root;
  root.cls = outer;
  // The distinct values 7 and 8 show that each object is read with its own members; matching
  // classes by name alone would read the inner Box with the outer one's layout.
  root.values = {NrbfValue::ofObject(in), NrbfValue::ofObject(tw)};
  NrbfWriter w("Lib");
  ASSERT_TRUE(w.writeMessage(root)) << w.error();
  NrbfMessage m;
  std::string err;
  ASSERT_TRUE(readOne(w.bytes(), m, &err)) << err;
  const NrbfObject& back = *m.root()->object;
  int32_t n = 0;
  ASSERT_TRUE(back.member("inner")->object->member("n")->asInt32(n));
  EXPECT_EQ(n, 7);
  ASSERT_TRUE(back.member("twin")->object->member("n")->asInt32(n));
  EXPECT_EQ(n, 8);
}

TEST(Nrbf, LongStringsUseSeveralLengthBytes) {
  std::string s(300, 'z');
  auto c = cls("S", {{"s", NrbfBinaryType::String, NrbfPrimitive::None, {}, 0}});
  NrbfObject o;
  o.cls = c;
  o.values = {NrbfValue::string(s)};
  NrbfWriter w("L");
  ASSERT_TRUE(w.writeMessage(o));
  // The length is written seven bits at a time, low part first, with the top bit set while more
  // follows: 300 gives 2C with that bit, so AC, and then 300 >> 7 = 2.
  Bytes want = Bytes().hex("06 03000000 AC02");  // id after root 1 and library 2; 300 = 0x12C
  auto it = std::search(w.bytes().begin(), w.bytes().end(), want.v.begin(), want.v.end());
  EXPECT_NE(it, w.bytes().end());
  NrbfMessage m;
  ASSERT_TRUE(readOne(w.bytes(), m));
  EXPECT_EQ(m.root()->object->member("s")->text, s);
}

TEST(Nrbf, MalformedInputIsAnErrorWithAMessage) {
  Bytes good = mwtest::record(1, true, true, 3, false);
  auto find = [&](const Bytes& pattern) {
    auto it = std::search(good.v.begin(), good.v.end(), pattern.v.begin(), pattern.v.end());
    EXPECT_NE(it, good.v.end());
    return size_t(it - good.v.begin());
  };
  // Works on a copy, so each case differs from the good record in exactly one byte.
  auto withByte = [&](size_t at, uint8_t v) {
    Bytes b = good;
    b.v[at] = v;
    return b;
  };
  // The five member types of the record, then the primitive types of the first three members. The
  // fourth entry is the enum, so index 5 of the pattern is the primitive type of SaveVersion.
  Bytes types = Bytes().hex("00 00 00 04 00 08 01 01");
  size_t typesAt = find(types);
  Bytes libTail = Bytes().str("LangToChoose").hex("02000000 01 02000000");
  // The pattern ends with the four-byte library id of the record's own class; stepping back four
  // from its end lands on the low byte, and 09 there names a library that was never declared.
  size_t classLibAt = find(libTail) + libTail.v.size() - 4;
  Bytes deep;
  deep.hex(mwtest::kHeader);
  deep.hex("04 01000000").str("N").i32(1).str("n").hex("03").str("N");
  // Each class N holds one member that is another N, 41 levels in all, with ids from -2 down to
  // -41 for the inner ones. The bytes simply stop after the last, so the depth limit has to act
  // before the reader meets the end of input.
  for (int i = 0; i < 40; ++i) deep.hex("04").i32(-2 - i).str("N").i32(1).str("n").hex("03").str("N");
  struct Case {
    const char* what;
    Bytes bytes;
    const char* inMessage;
  };
  // Each case names a part of the message it must cause, so input refused for another reason fails
  // the test. FFFFFF7F is 2147483647 as a member count but 268435455 as a string length prefix;
  // the prefix FFFFFFFF0F decodes to 32 set bits, more than a signed 32-bit length can hold.
  std::vector<Case> cases = {
      {"empty", Bytes(), "input ends"},
      {"header only", Bytes().hex(mwtest::kHeader), "input ends"},
      {"not a header", Bytes().hex("05 00"), "expected a serialization header"},
      {"version 2.0", Bytes().hex("00 01000000 FFFFFFFF 02000000 00000000 0B"), "version"},
      {"no root", Bytes().hex(mwtest::kHeader).hex("0B"), "root object"},
      {"unknown record", Bytes().hex(mwtest::kHeader).hex("7F"), "unexpected record type"},
      {"array", Bytes().hex(mwtest::kHeader).hex("0F 01000000 00000000 08 0B"), "not supported"},
      {"null run", Bytes().hex(mwtest::kHeader).hex("0E 05000000"), "null run"},
      {"member count beyond input", Bytes().hex(mwtest::kHeader).hex("04 01000000").str("X").hex("FFFFFF7F"), "member count"},
      {"negative member count", Bytes().hex(mwtest::kHeader).hex("04 01000000").str("X").hex("FFFFFFFF"), "member count"},
      {"string longer than input", Bytes().hex(mwtest::kHeader).hex("06 01000000 FFFFFF7F 41"), "input ends"},
      {"length prefix too long", Bytes().hex(mwtest::kHeader).hex("06 01000000 FFFFFFFF0F"), "length prefix"},
      {"undefined library", withByte(classLibAt, 0x09), "library"},
      {"primitive type 4", withByte(typesAt + 5, 0x04), "primitive type"},
      {"primitive type Null", withByte(typesAt + 5, 17), "primitive type"},
      {"member type 9", withByte(typesAt, 0x09), "member type"},
      {"reference to nothing",
       Bytes().hex(mwtest::kHeader).hex("04 01000000").str("R").i32(1).str("r").hex("02 09 07000000 0B"), "reference"},
      {"duplicate id",
       Bytes().hex(mwtest::kHeader).hex("06 01000000").str("a").hex("06 01000000").str("b").hex("0B"), "twice"},
      {"unknown metadata", Bytes().hex(mwtest::kHeader).hex("01 01000000 09000000"), "metadata"},
      {"string in a class member",
       Bytes().hex(mwtest::kHeader).hex("04 01000000").str("R").i32(1).str("r").hex("03").str("X").hex("06 02000000").str("s").hex("0B"),
       "a string"},
      {"nested too deep", deep, "nested"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    NrbfMessage m;
    std::string err;
    EXPECT_FALSE(readOne(c.bytes.v, m, &err));
    EXPECT_NE(err.find(c.inMessage), std::string::npos) << err;
  }
}

TEST(Nrbf, EveryTruncationAndEveryFlippedByteIsHandled) {
  // Two messages back to back, as one reader has to go on exactly where the first message ended.
  Bytes file = mwtest::boxedInt(1).add(mwtest::record(1, true, true, 3, false));
  auto readBoth = [](const std::vector<uint8_t>& b, std::string& err) {
    NrbfReader r(b.data(), b.size());
    NrbfMessage m1, m2;
    // The second read is tried only if the first succeeded, so err is that of the first failure.
    bool ok = r.readMessage(m1) && r.readMessage(m2);
    err = r.error();
    return ok;
  };
  std::string err;
  ASSERT_TRUE(readBoth(file.v, err)) << err;
  // Each proper prefix must fail, even the one lacking just the final end byte, and so must the
  // empty input.
  for (size_t n = 0; n < file.v.size(); ++n) {
    std::vector<uint8_t> cut(file.v.begin(), file.v.begin() + long(n));
    EXPECT_FALSE(readBoth(cut, err)) << n;
    EXPECT_FALSE(err.empty()) << n;
  }
  // A fixed seed makes a failure repeatable. The random byte may equal the old one or give another
  // valid file, so success is allowed and only a failure without a message counts as wrong.
  std::mt19937 rng(7);
  for (size_t i = 0; i < file.v.size(); ++i)
    for (int k = 0; k < 8; ++k) {
      std::vector<uint8_t> b = file.v;
      b[i] = uint8_t(rng());
      if (!readBoth(b, err)) { EXPECT_FALSE(err.empty()); }  // whatever it is, no crash
    }
}

// A class record that declares more members than its bytes can hold sets nothing aside
// for them: each member takes at least its name's length byte and a value byte, and a
// typed one its type byte too, so a 1 MiB input cannot make the reader reserve room for
// a million members before it has read one.
TEST(Nrbf, DeclaredMembersAreNotReservedBeyondWhatTheInputCanHold) {
  const size_t size = 1 << 20;
  auto crafted = [&](bool typed, size_t count) {
    Bytes b;
    // Type 04 carries member types and type 02 does not, which is why the smallest possible member
    // differs: three bytes against two.
    b.hex(mwtest::kHeader).hex(typed ? "04" : "02").i32(1).str("X").i32(int32_t(count));
    b.v.resize(size, 0);  // zero-length names, as many as the bytes allow
    return b.v;
  };
  // 17 + 1 + 4 + 2 + 4 = 28, which leaves 1048548 bytes. A third of that is exactly 349516, so
  // 349517 typed members would need 1048551 bytes and must be refused; for untyped ones the first
  // count too many is 524275.
  const size_t left = size - 28;  // after the header, record type, id, class name and count
  const std::pair<const char*, std::vector<uint8_t>> cases[] = {
      {"typed, a member a byte", crafted(true, left)},
      {"typed, a member each two bytes", crafted(true, left / 2)},
      {"typed, one too many for three bytes each", crafted(true, left / 3 + 1)},
      {"untyped, a member a byte", crafted(false, left)},
      {"untyped, one too many for two bytes each", crafted(false, left / 2 + 1)},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    NrbfMessage m;
    std::string err;
    // The input was allocated before counting starts, so the peak covers the reader's own work
    // along with the message and error it fills.
    long long peak = peakHeapOf([&] { EXPECT_FALSE(readOne(bytes, m, &err)); });
    // The count itself must be refused; failing later, on a bad type byte or at the end of input,
    // would mean members had already been read.
    EXPECT_NE(err.find("member count"), std::string::npos) << err;
    EXPECT_LT(peak, (long long)size) << "bytes held at once while reading a " << size << "-byte input";
  }
}

// The Boolean primitive is the byte 0 or the byte 1; anything else is not one.
TEST(Nrbf, ABooleanIsTheByteZeroOrOne) {
  // All 256 values are tried, so a reader that took any nonzero byte for true would fail from 2
  // on.
  for (int byte = 0; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    Bytes b;
    b.hex(mwtest::kHeader).hex("04 01000000").str("System.Boolean").i32(1).str("m_value").hex("00 01");
    b.v.push_back(uint8_t(byte));
    b.hex("0B");
    NrbfMessage m;
    std::string err;
    bool ok = readOne(b.v, m, &err);
    EXPECT_EQ(ok, byte <= 1) << err;
    if (ok) {
      EXPECT_EQ(m.root()->object->member("m_value")->asBool(), byte == 1);
    } else {
      // The byte is named in decimal, so for FF the message has to contain "Boolean byte 255".
      EXPECT_NE(err.find("Boolean byte " + std::to_string(byte)), std::string::npos) << err;
    }
  }
}
