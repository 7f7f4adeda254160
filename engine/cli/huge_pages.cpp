#include "huge_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdlib>

namespace jx::cli {

void* allocateBlock(std::size_t bytes) {
  constexpr std::size_t kHugePage = 2 << 20;
  if (bytes < kHugeBlockFrom) {
    if (void* at = std::malloc(bytes > 0 ? bytes : 1)) return at;
    throw std::bad_alloc();
  }
  if (bytes > static_cast<std::size_t>(-1) - kHugePage) throw std::bad_alloc();
  const std::size_t whole = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* at = std::aligned_alloc(kHugePage, whole);
  if (at == nullptr) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
  madvise(at, whole, MADV_HUGEPAGE);
#endif
  return at;
}

void preferHugePages(char** argv) {
#if defined(__linux__) && defined(__GLIBC__)
  if (std::getenv("GLIBC_TUNABLES") != nullptr) return;
  if (setenv("GLIBC_TUNABLES", "glibc.malloc.hugetlb=1", 1) != 0) return;
  execv("/proc/self/exe", argv);
  unsetenv("GLIBC_TUNABLES");  // could not start again: go on as we are
#else
  (void)argv;
#endif
}

void reuseFreedMemory() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  // One arena for every thread: a reading thread's blocks come from the same
  // heap, on the same huge pages, as the main thread's.
  mallopt(M_ARENA_MAX, 1);
#endif
}

}  // namespace jx::cli
