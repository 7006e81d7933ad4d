// How the process keeps its resident memory small: big buffers (past 1 MB: frame
// read-backs, the big pictures, sounds) are mapped and unmapped on their own, so what
// start-up lets go of leaves the process instead of staying in some heap; every thread
// shares one heap; and the heap's free pages can be given back.
// The heap settings do nothing under the sanitizers, which bring their own allocator.
#pragma once

namespace mw {

// Before anything big is allocated.
void setUpHeap();
// Once the first frame is up: drawn pictures it did not show let their CPU copy go (made
// again when first shown), and what was made and let go of (pictures drawn and copied,
// file reads) goes back to the system.
void releaseFreeMemory();

}  // namespace mw
