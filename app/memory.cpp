#include "app/memory.h"

#include "content/art_cache.h"

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#include <malloc.h>
#define MW_GLIBC_HEAP 1
#endif

namespace mw {

void setUpHeap() {
#ifdef MW_GLIBC_HEAP
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  // One heap for every thread: the picture and sound workers, the driver's threads and
  // the audio device would each get a heap of their own, and what a thread lets go of
  // there stays resident, a few megabytes a heap. The threads' big blocks are mapped on
  // their own anyway, so they hardly ever wait for each other on the one heap.
  mallopt(M_ARENA_MAX, 1);
#endif
}

void releaseFreeMemory() {
  dropUnshownArt();
#ifdef MW_GLIBC_HEAP
  malloc_trim(0);
#endif
}

}  // namespace mw
