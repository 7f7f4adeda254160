// The least a reader of a word request must do, timed in a fresh process:
// bring the request into memory as `juxtra-engine word` does, look at every
// byte once (counting the quotes), and write one id per key into fresh
// memory. No key is hashed or compared: the sum is a floor under any
// reader's time on this machine, to set beside the driver's --timing.
// Usage: word_read_floor < request.json
#include <emmintrin.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <vector>

#include "huge_pages.h"
#include "input_text.h"
#include "step_timer.h"

namespace {

std::size_t countQuotes(const jx::cli::InputText& text) {
  const __m128i quote = _mm_set1_epi8('"');
  std::size_t count = 0;
  // The zero padding behind the text makes the last block safe to load.
  for (std::size_t i = 0; i < text.size; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data.get() + i));
    count += static_cast<std::size_t>(
        __builtin_popcount(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, quote)))));
  }
  return count;
}

}  // namespace

int main(int, char** argv) try {
  jx::cli::preferHugePages(argv);
  jx::cli::reuseFreedMemory();
  jx::cli::StepTimer timer(true);
  jx::cli::InputText text;
  if (!jx::cli::readAll(stdin, text)) return 2;
  timer.step("input");
  const std::size_t keys = countQuotes(text) / 2;
  timer.step("pass");
  std::vector<std::int32_t, jx::cli::BlockAllocator<std::int32_t>> ids(keys);
  for (std::size_t k = 0; k < keys; ++k) ids[k] = static_cast<std::int32_t>(k);
  timer.step("ids");
  std::fprintf(stderr, "%zu keys, middle id %d\n", ids.size(),
               ids.empty() ? -1 : ids[ids.size() / 2]);
  return 0;
} catch (const std::exception& e) {
  std::fprintf(stderr, "word_read_floor: %s\n", e.what());
  return 2;
}
