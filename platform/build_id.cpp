/*
 * Finds the executable's build id by walking its loaded ELF note segments and turns it into hex
 * text.
 */
#include "platform/build_id.h"

#include <elf.h>
#include <link.h>

#include <cstdio>
#include <cstring>

namespace mw {

namespace {

int findBuildId(struct dl_phdr_info* info, size_t, void* data) {
  // The first object listed is the executable itself.
  auto* out = static_cast<std::string*>(data);
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_NOTE) continue;
    const char* p = reinterpret_cast<const char*>(info->dlpi_addr + ph.p_vaddr);
    const char* end = p + ph.p_memsz;
    while (p + sizeof(ElfW(Nhdr)) <= end) {
      ElfW(Nhdr) n;
      std::memcpy(&n, p, sizeof n);
      const char* name = p + sizeof n;
      // Name and descriptor are padded to four bytes: a length of 4 stays 4, and 5 takes 8.
      const char* desc = name + ((n.n_namesz + 3) & ~3u);
      const char* next = desc + ((n.n_descsz + 3) & ~3u);
      // A note reaching past its segment ends the walk before its contents are read.
      if (next > end) break;
      if (n.n_type == NT_GNU_BUILD_ID && n.n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
        char hex[3];
        for (unsigned k = 0; k < n.n_descsz; ++k) {
          std::snprintf(hex, sizeof hex, "%02x", unsigned(static_cast<unsigned char>(desc[k])));
          *out += hex;
        }
        return 1;
      }
      p = next;
    }
  }
  // Nonzero stops dl_iterate_phdr, so shared libraries are never consulted.
  return 1;
}

}  // namespace

std::string programBuildId() {
  // Computed once, on first use.
  static const std::string id = [] {
    std::string s;
    dl_iterate_phdr(findBuildId, &s);
    return s;
  }();
  return id;
}

}  // namespace mw
