// The least a reader of a word request must do, timed in a fresh process:
// bring the request into memory as `juxtra-engine word` does, look at every
// byte once (counting the quotes), and write one id per key into fresh
// memory. No key is hashed or compared: the sum is a floor under any
// reader's time on this machine, to set beside the driver's --timing.
// A last step, apart from the floor, finds each string and hashes it as the
// driver's key table does, without looking it up: what numbering the keys
// costs before its first lookup.
// Usage: word_read_floor < request.json
#include <emmintrin.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string_view>
#include <vector>

#include "huge_pages.h"
#include "input_text.h"
#include "json_scan.h"
#include "key_ids.h"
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

// Every string of the request found with the driver's string reader and
// hashed as its key table hashes keys; returns the hashes' sum.
std::uint64_t hashStrings(const jx::cli::InputText& text, std::size_t& strings) {
  using jx::cli::KeyIds;
  namespace json_scan = jx::cli::json_scan;
  json_scan::Unescaped unescaped(text.size);
  const char* p = text.data.get();
  const char* end = p + text.size;
  std::uint64_t sum = 0;
  strings = 0;
  while (p < end) {
    if (*p != '"') {
      // Between the keys of an array there is usually a bare comma.
      if (*p == ',' && p[1] == '"') {
        ++p;
      } else if ((p = static_cast<const char*>(std::memchr(p, '"', end - p))) == nullptr) {
        break;
      }
    }
    std::string_view key;
    bool inInput = true;
    const char* next = json_scan::readString(p, end, unescaped, key, inInput);
    if (next == nullptr) break;
    sum += (inInput ? KeyIds::probePadded(key) : KeyIds::probe(key)).hash;
    unescaped.clear();
    ++strings;
    p = next;
  }
  return sum;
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
  std::size_t strings = 0;
  const std::uint64_t hashes = hashStrings(text, strings);
  timer.step("hashes");
  std::fprintf(stderr, "%zu keys, middle id %d, %zu strings hashed (sum %016llx)\n", ids.size(),
               ids.empty() ? -1 : ids[ids.size() / 2], strings,
               static_cast<unsigned long long>(hashes));
  return 0;
} catch (const std::exception& e) {
  std::fprintf(stderr, "word_read_floor: %s\n", e.what());
  return 2;
}
