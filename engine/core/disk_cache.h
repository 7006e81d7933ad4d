// Things the program makes the same way every time (drawn pictures, synthesised sounds)
// are kept in the data folder so a later start reads them instead of making them again.
// Each entry is one file named after what it holds, stamped with the build of the
// program that made it and a hash of what it was made from; a stale entry (other code,
// other data) or a damaged one (short, changed bytes) reads as missing, is made again
// and written anew. Entries are written whole or not at all (platform/files) without
// waiting for the disk (one a power cut leaves short reads as damaged), on a writer
// thread so the start does not wait for it; flush() waits for the writer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mw {

// A fast 64-bit hash of bytes (not for security: it tells content apart).
uint64_t contentHash(const void* data, size_t size, uint64_t seed = 0);
inline uint64_t contentHash(std::string_view s, uint64_t seed = 0) { return contentHash(s.data(), s.size(), seed); }

class DiskCache {
 public:
  // Entries go to `folder` (made on the first write); "" turns the cache off. The build
  // stamp is the program's build id (no build id: the cache stays off, as nothing would
  // tell two builds apart).
  static void open(const std::string& folder);
  static void open(const std::string& folder, const std::string& buildStamp);
  static void close();  // flushes, then off
  static bool enabled();
  static std::string folder();

  // The bytes stored under `name` for this content key; false when there is none, it
  // is stale, or it is damaged (logged once per entry, then made again by the caller).
  static bool load(const std::string& name, uint64_t key, std::vector<uint8_t>& out);
  // Queues the entry for the writer thread.
  static void store(const std::string& name, uint64_t key, std::vector<uint8_t> bytes);
  // Waits until every queued entry is written (or has failed, logged).
  static void flush();

  // The file an entry lives in.
  static std::string pathOf(const std::string& name);
  static constexpr size_t kMaxEntryBytes = size_t(64) << 20;
};

// Little helpers for entry payloads.
struct ByteWriter {
  std::vector<uint8_t> bytes;
  void u32(uint32_t v);
  void raw(const void* p, size_t n);
};
struct ByteReader {
  const std::vector<uint8_t>& bytes;
  size_t at = 0;
  bool ok = true;
  explicit ByteReader(const std::vector<uint8_t>& b) : bytes(b) {}
  uint32_t u32();
  bool raw(void* p, size_t n);
  bool done() const { return ok && at == bytes.size(); }
};

}  // namespace mw
