// libFuzzer target for the binary serialization reader: any bytes must end in a message
// or an error, never a crash, a hang or unbounded memory. What it reads is written
// again, and a graph without references must read back.
// fuzz-sources: engine/serial/nrbf_model.cpp engine/serial/nrbf_reader.cpp engine/serial/nrbf_writer.cpp
// fuzz-max-len: 4096
#include <cstddef>
#include <cstdint>

#include "engine/serial/nrbf_reader.h"
#include "engine/serial/nrbf_writer.h"

namespace {

bool hasReference(const mw::NrbfObject& o, int depth) {
  if (depth > mw::NrbfReader::kMaxDepth + 1) return true;
  for (const auto& v : o.values) {
    if (v.kind == mw::NrbfValue::Kind::Reference) return true;
    if (v.kind == mw::NrbfValue::Kind::Object && v.object && hasReference(*v.object, depth + 1)) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  mw::NrbfReader reader(data, size);
  // Messages back to back, as in the settings file; each one consumes at least a header.
  while (reader.remaining() > 0) {
    mw::NrbfMessage m;
    if (!reader.readMessage(m)) {
      if (reader.error().empty()) __builtin_trap();  // a failure always says why
      break;
    }
    int32_t boxed = 0;
    std::string err;
    (void)mw::nrbfBoxedInt32(m, boxed, err);
    const mw::NrbfValue* root = m.root();
    if (!root) __builtin_trap();  // a message that reads has its root
    if (root->kind == mw::NrbfValue::Kind::Object && root->object) {
      mw::NrbfWriter writer("Fuzz");
      if (writer.writeMessage(*root->object) && !hasReference(*root->object, 0)) {
        mw::NrbfReader again(writer.bytes().data(), writer.bytes().size());
        mw::NrbfMessage back;
        if (!again.readMessage(back)) __builtin_trap();  // what we write, we read
      }
    }
  }
  return 0;
}
