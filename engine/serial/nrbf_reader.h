// Reads binary serialization messages ([MS-NRBF]) from untrusted bytes: every length,
// count and reference is checked against the input, nesting is bounded, and a malformed
// input ends in an error message, never a crash.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/serial/nrbf_model.h"

namespace mw {

class NrbfReader {
 public:
  // The bytes must outlive the reader.
  NrbfReader(const uint8_t* data, size_t size);

  // Reads one whole message (header … message end) from the current position. On
  // failure returns false, leaves a message in error() and the position unspecified.
  bool readMessage(NrbfMessage& out);

  const std::string& error() const { return error_; }
  size_t position() const { return pos_; }
  size_t remaining() const { return size_ - pos_; }

  // Objects nested inline deeper than this are refused.
  static constexpr int kMaxDepth = 32;

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  std::string error_;
};

// The value of a boxed 32-bit integer message (root "System.Int32" with "m_value").
bool nrbfBoxedInt32(const NrbfMessage& m, int32_t& out, std::string& error);

}  // namespace mw
