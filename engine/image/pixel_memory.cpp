/*
 * Hands out pixel buffers from one of two allocators, chosen by byte count alone, so freePixels
 * must be given the same count as allocatePixels.
 */
#include "pixel_memory.h"

#include <cstdlib>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#define JX_HUGE_PAGES 1
#endif

namespace jx::image {
namespace {

#ifdef JX_HUGE_PAGES
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kLarge = std::size_t{4} << 20;
#endif

}  // namespace

void* allocatePixels(std::size_t bytes) {
#ifdef JX_HUGE_PAGES
  if (bytes >= kLarge) {
    // aligned_alloc wants a size that is a multiple of the alignment: 5 MiB becomes 6 MiB.
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* block = std::aligned_alloc(kHugePage, rounded);
    if (block == nullptr) throw std::bad_alloc();
    // This is advice to the kernel; the block stays usable when it is declined.
    madvise(block, rounded, MADV_HUGEPAGE);
    return block;
  }
#endif
  return ::operator new(bytes);
}

void freePixels(void* block, std::size_t bytes) noexcept {
#ifdef JX_HUGE_PAGES
  if (bytes >= kLarge) {
    std::free(block);
    return;
  }
#endif
  ::operator delete(block);
}

}  // namespace jx::image
