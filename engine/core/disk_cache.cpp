/*
 * Process-wide cache state sits behind one mutex, and an empty folder in it means the cache is
 * off, which load and store check before anything else. store assembles header and payload in
 * memory on the caller's thread, then hands the finished bytes to the writer. load reads on the
 * caller's thread and accepts a payload only after magic, stamp, key, size and hash all match.
 */
#include "engine/core/disk_cache.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

#include "engine/core/log.h"
#include "platform/background_writer.h"
#include "platform/build_id.h"
#include "platform/files.h"

namespace mw {

namespace {

constexpr uint64_t kP1 = 0x9E3779B185EBCA87ull, kP2 = 0xC2B2AE3D27D4EB4Full, kP3 = 0x165667B19E3779F9ull;
// r must stay between 1 and 63: a shift by 64 is undefined.
inline uint64_t rotl(uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }

// "MWCACHE1", the build stamp's hash, the content key, the payload's size and hash.
constexpr char kMagic[8] = {'M', 'W', 'C', 'A', 'C', 'H', 'E', '1'};
// 40 bytes: magic at 0, stamp at 8, key at 16, payload size at 24, payload hash at 32. load and
// store both use these offsets.
constexpr size_t kHeaderBytes = 8 + 4 * 8;

struct State {
  std::mutex m;
  std::string folder;
  uint64_t stamp = 0;
  std::set<std::string> damagedLogged;
  BackgroundWriter writer;
};

State& state() {
  static State s;
  return s;
}

// memcpy allows unaligned addresses and keeps the machine's own byte order, so files and hashes
// depend on it.
void put64(uint8_t* p, uint64_t v) { std::memcpy(p, &v, 8); }
uint64_t get64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

std::string fileNameOf(const std::string& name) {
  std::string f;
  for (char c : name) f += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
  // Names that differ only in the replaced characters keep apart.
  char tail[20];
  // "a/b" and "a b" both turn into "a_b"; the hash of the unaltered name tells them apart. It also
  // covers what the cut to 200 characters drops.
  std::snprintf(tail, sizeof tail, "-%08x.bin", unsigned(contentHash(name) & 0xffffffffu));
  return f.substr(0, 200) + tail;
}

}  // namespace

// Takes 32-byte blocks, then 8-byte words, then single bytes: 45 bytes make one block, one word
// and five bytes. File names and stored hashes come from this, so changing the arithmetic orphans
// existing entries.
uint64_t contentHash(const void* data, size_t size, uint64_t seed) {
  const auto* p = static_cast<const uint8_t*>(data);
  uint64_t a = seed + kP1 + uint64_t(size) * kP3, b = seed ^ kP2, c = seed - kP1, d = rotl(seed, 17) + kP3;
  size_t i = 0;
  // Four lanes, so the multiplications do not wait on each other.
  for (; i + 32 <= size; i += 32) {
    a = rotl(a + get64(p + i) * kP2, 31) * kP1;
    b = rotl(b + get64(p + i + 8) * kP2, 31) * kP1;
    c = rotl(c + get64(p + i + 16) * kP2, 31) * kP1;
    d = rotl(d + get64(p + i + 24) * kP2, 31) * kP1;
  }
  uint64_t h = rotl(a, 1) + rotl(b, 7) + rotl(c, 12) + rotl(d, 18);
  for (; i + 8 <= size; i += 8) h = rotl(h ^ (rotl(get64(p + i) * kP2, 31) * kP1), 27) * kP1 + kP3;
  for (; i < size; ++i) h = rotl(h ^ (uint64_t(p[i]) * kP1), 11) * kP2;
  h ^= h >> 33;
  h *= kP2;
  h ^= h >> 29;
  h *= kP3;
  h ^= h >> 32;
  return h;
}

void DiskCache::open(const std::string& folder) { open(folder, programBuildId()); }

void DiskCache::open(const std::string& folder, const std::string& buildStamp) {
  // Must come before the lock below, since close() takes the same non-recursive mutex.
  close();
  State& s = state();
  std::lock_guard<std::mutex> g(s.m);
  s.folder = buildStamp.empty() ? std::string() : folder;
  s.stamp = contentHash(buildStamp, 0x6d7763616368ull);
  s.damagedLogged.clear();
}

void DiskCache::close() {
  State& s = state();
  s.writer.stop();
  std::lock_guard<std::mutex> g(s.m);
  s.folder.clear();
}

bool DiskCache::enabled() {
  State& s = state();
  std::lock_guard<std::mutex> g(s.m);
  return !s.folder.empty();
}

std::string DiskCache::folder() {
  State& s = state();
  std::lock_guard<std::mutex> g(s.m);
  return s.folder;
}

// Locks through folder(), so it must not be called with the mutex held; store joins the path
// itself.
std::string DiskCache::pathOf(const std::string& name) { return files::join(folder(), fileNameOf(name)); }

bool DiskCache::load(const std::string& name, uint64_t key, std::vector<uint8_t>& out) {
  out.clear();
  State& s = state();
  std::string dir;
  uint64_t stamp;
  {
    // Copies folder and stamp so that reading and hashing the file run without the lock.
    std::lock_guard<std::mutex> g(s.m);
    dir = s.folder;
    stamp = s.stamp;
  }
  if (dir.empty()) return false;
  std::string path = files::join(dir, fileNameOf(name));
  std::vector<uint8_t> file;
  if (!files::isFile(path) || !files::readWhole(path, kMaxEntryBytes + kHeaderBytes, file)) return false;
  bool damaged = file.size() < kHeaderBytes || std::memcmp(file.data(), kMagic, 8) != 0;
  if (!damaged) {
    // A stale entry is an ordinary miss: it returns before the payload is hashed and logs nothing.
    if (get64(file.data() + 8) != stamp || get64(file.data() + 16) != key) return false;  // stale
    uint64_t size = get64(file.data() + 24);
    // The size is compared first, so the hash stays inside the buffer: a 140-byte file must claim
    // exactly 100. The subtraction cannot wrap, as shorter files were already marked damaged.
    damaged = size != file.size() - kHeaderBytes ||
              contentHash(file.data() + kHeaderBytes, size_t(size)) != get64(file.data() + 32);
  }
  if (damaged) {
    std::lock_guard<std::mutex> g(s.m);
    if (s.damagedLogged.insert(name).second) Log::write("Cache: " + path + " is damaged; it is made again");
    return false;
  }
  out.assign(file.begin() + long(kHeaderBytes), file.end());
  return true;
}

void DiskCache::store(const std::string& name, uint64_t key, std::vector<uint8_t> bytes) {
  if (bytes.size() > kMaxEntryBytes) return;
  State& s = state();
  std::lock_guard<std::mutex> g(s.m);
  if (s.folder.empty()) return;
  std::string path = files::join(s.folder, fileNameOf(name));
  std::vector<uint8_t> entry(kHeaderBytes + bytes.size());
  std::memcpy(entry.data(), kMagic, 8);
  put64(entry.data() + 8, s.stamp);
  put64(entry.data() + 16, key);
  put64(entry.data() + 24, bytes.size());
  put64(entry.data() + 32, contentHash(bytes.data(), bytes.size()));
  if (!bytes.empty()) std::memcpy(entry.data() + kHeaderBytes, bytes.data(), bytes.size());
  // The job owns its path and bytes and touches no shared state, so it needs no lock.
  s.writer.post([path = std::move(path), entry = std::move(entry)] {
    std::string why;
    // An entry need not wait for the disk: one a power cut leaves short reads as damaged
    // and is made again. Syncing each held the start's pictures in this queue for seconds.
    if (!files::writeWholeUnsynced(path, entry, &why)) Log::write("Cache: " + why);
  });
}

void DiskCache::flush() { state().writer.flush(); }

void ByteWriter::u32(uint32_t v) { raw(&v, 4); }
void ByteWriter::raw(const void* p, size_t n) {
  const auto* b = static_cast<const uint8_t*>(p);
  bytes.insert(bytes.end(), b, b + n);
}

uint32_t ByteReader::u32() {
  uint32_t v = 0;
  raw(&v, 4);
  return v;
}
bool ByteReader::raw(void* p, size_t n) {
  // Comparing with what remains avoids overflow in at + n. With 10 bytes and at = 8, u32() fails,
  // returns 0 and leaves at unmoved; ok then stays false, so later reads fail too.
  if (!ok || n > bytes.size() - at) return ok = false;
  if (n) std::memcpy(p, bytes.data() + at, n);
  at += n;
  return true;
}

}  // namespace mw
