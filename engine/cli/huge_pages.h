#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

namespace jx::cli {

// Blocks from this size on get huge pages of their own.
constexpr std::size_t kHugeBlockFrom = 256 << 10;

// `bytes` of memory, freed with std::free; throws std::bad_alloc. A block of
// kHugeBlockFrom or more starts on a 2 MB boundary, fills whole 2 MB pages
// and asks for transparent huge pages: on this kind of VM one fault per 4 KB
// page costs several times what clearing a whole huge page does.
void* allocateBlock(std::size_t bytes);

// An allocator for large arrays written once, through allocateBlock.
template <class T>
struct BlockAllocator {
  using value_type = T;
  BlockAllocator() = default;
  template <class U>
  BlockAllocator(const BlockAllocator<U>&) {}  // NOLINT(google-explicit-constructor)
  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(allocateBlock(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t) { std::free(p); }
  template <class U>
  bool operator==(const BlockAllocator<U>&) const {
    return true;
  }
};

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
