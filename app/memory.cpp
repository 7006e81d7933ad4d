#include "app/memory.h"

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#include <malloc.h>
#define MW_GLIBC_HEAP 1
#endif

namespace mw {

void setUpHeap() {
#ifdef MW_GLIBC_HEAP
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

void releaseFreeMemory() {
#ifdef MW_GLIBC_HEAP
  malloc_trim(0);
#endif
}

}  // namespace mw
