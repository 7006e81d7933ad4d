// How the process keeps its resident memory small: big buffers (pictures, sounds, file
// reads) are mapped and unmapped on their own, so what start-up lets go of leaves the
// process instead of staying in some heap; and the heaps' free pages can be given back.
// Both do nothing under the sanitizers, which bring their own allocator.
#pragma once

namespace mw {

// Before anything big is allocated.
void setUpHeap();
// What was made and let go of (pictures drawn and copied, file reads, the worker
// threads' heaps) goes back to the system.
void releaseFreeMemory();

}  // namespace mw
