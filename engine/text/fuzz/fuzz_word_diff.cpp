// Arbitrary bytes -> two key sequences -> diff; aborts when the result is not
// a valid diff of the two sequences. Input layout: the keys of a, the keys of
// b, then the length of a and a mode byte (both read from the end).

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "../tests/hunk_invariants.h"
#include "text/word_sequence_diff.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  // A small alphabet gives repeats and long Myers stretches, a large one
  // gives anchors; a wide key range takes the renumbering path.
  const uint8_t mode = in.ConsumeIntegral<uint8_t>();
  const int32_t alphabet = 1 + (mode & 0x3f);
  const bool sparse = (mode & 0x40) != 0;
  const size_t lengthA = in.ConsumeIntegralInRange<size_t>(0, in.remaining_bytes());

  auto key = [&](uint8_t byte) {
    const int32_t k = byte % alphabet;
    return sparse ? k * 104729 - 1000000000 : k;
  };
  std::vector<int32_t> a;
  std::vector<int32_t> b;
  for (uint8_t byte : in.ConsumeBytes<uint8_t>(lengthA)) a.push_back(key(byte));
  for (uint8_t byte : in.ConsumeRemainingBytes<uint8_t>()) b.push_back(key(byte));

  const std::vector<jx::text::Hunk> hunks = jx::text::wordSequenceDiff(a, b);
  const std::string violation = jx::text::testing::hunkViolation<int32_t>(a, b, hunks);
  if (!violation.empty()) {
    std::fprintf(stderr, "invalid diff: %s\n", violation.c_str());
    std::abort();
  }
  return 0;
}
