#pragma once

#include <cstddef>
#include <new>
#include <utility>

namespace jx::image {

// Raw storage for large pixel buffers. On Linux, large blocks are aligned to 2 MiB
// and marked for transparent huge pages: first-touch page faults otherwise cost
// more than the comparison itself on some virtual machines.
void* allocatePixels(std::size_t bytes);
void freePixels(void* block, std::size_t bytes) noexcept;

// Allocator for pixel vectors: large blocks as above, and elements left
// uninitialised by resize() because every pixel is written before it is read.
template <class T>
struct PixelAllocator {
  using value_type = T;

  PixelAllocator() = default;
  template <class U>
  PixelAllocator(const PixelAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) { return static_cast<T*>(allocatePixels(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { freePixels(p, n * sizeof(T)); }

  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }

  template <class U>
  bool operator==(const PixelAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace jx::image
