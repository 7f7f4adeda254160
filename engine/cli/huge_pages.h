#pragma once

namespace jx::cli {

// Starts the program again (same arguments, same open files) with glibc's
// malloc asked to back large blocks with transparent huge pages, unless the
// environment already says how malloc is tuned. Page faults on the large
// tables cost more than the work done on them otherwise. Returns only when
// the program goes on as it is.
void preferHugePages(char** argv);

// Keeps freed memory in the process for the next blocks: blocks up to 32 MB
// come from the heap rather than from mappings of their own, and the heap is
// not handed back, so a step reuses the pages an earlier step let go instead
// of touching new ones. Every thread allocates from that one heap.
void reuseFreedMemory();

}  // namespace jx::cli
