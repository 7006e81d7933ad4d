#include "app/memory.h"

#include "content/art_cache.h"

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#include <malloc.h>
#define MW_GLIBC_HEAP 1
#endif

namespace mw {

void setUpHeap() {
#ifdef MW_GLIBC_HEAP
  // Past 1 MB a block is mapped on its own and unmapped when let go (the frame-sized
  // read-backs, the sound bank's cache entry); smaller pictures and file reads come from
  // the heap, whose free pages go back after the first frame. A lower bound had every
  // interface picture read at start-up fault in fresh pages and unmap them again: a
  // fifth of the warm start.
  mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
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
