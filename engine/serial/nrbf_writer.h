// Writes binary serialization messages ([MS-NRBF]) the way the platform's own binary
// serializer lays them out: root object id 1, the library record just before the first
// record that needs it, nested objects written inline as value types with negative ids,
// class metadata written once and reused by id.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/serial/nrbf_model.h"

namespace mw {

class NrbfWriter {
 public:
  // Every non-system class is written under this one library name.
  explicit NrbfWriter(std::string libraryName);

  // Appends one whole message whose root is `root`. False (and nothing appended) when
  // the object cannot be written: values that do not match their members' types.
  bool writeMessage(const NrbfObject& root);
  // Appends the message of a boxed 32-bit integer.
  void writeBoxedInt32(int32_t value);

  const std::vector<uint8_t>& bytes() const { return out_; }
  const std::string& error() const { return error_; }

 private:
  std::string library_;
  std::vector<uint8_t> out_;
  std::string error_;
};

}  // namespace mw
