// Random inputs (fixed seeds): every result must be a valid diff, and must
// equal what a plain transcription of the algorithm computes.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "hunk_invariants.h"
#include "reference_word_diff.h"
#include "text/word_sequence_diff.h"

namespace jx::text {
namespace {

struct Shape {
  const char* name;
  int maxLength;
  int alphabet;     // keys drawn from [0, alphabet)
  double editRate;  // b is an edited copy of a; 1 means b is drawn independently
  int runs;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

std::vector<int32_t> randomKeys(std::mt19937& rng, int length, int alphabet) {
  // Both bounds of the distribution are inclusive, hence alphabet - 1; alphabet must be at least
  // 1.
  std::uniform_int_distribution<int32_t> key(0, alphabet - 1);
  std::vector<int32_t> keys(length);
  for (int32_t& k : keys) k = key(rng);
  return keys;
}

// Visits each key of a once and edits it with probability rate, so 300 keys at 0.05 get about 15
// edits. Deletion, replacement and insertion are equally likely. A replacement may draw the key it
// replaces, so an edit does not guarantee a difference.
std::vector<int32_t> edited(std::mt19937& rng, const std::vector<int32_t>& a, int alphabet,
                            double rate) {
  std::uniform_real_distribution<double> coin(0, 1);
  std::uniform_int_distribution<int32_t> key(0, alphabet - 1);
  std::uniform_int_distribution<int> op(0, 2);
  std::vector<int32_t> b;
  for (int32_t k : a) {
    // coin lies in [0, 1), so a rate of 0 would copy a unchanged.
    if (coin(rng) >= rate) {
      b.push_back(k);
      continue;
    }
    switch (op(rng)) {
      case 0:
        break;  // delete
      case 1:
        b.push_back(key(rng));
        break;  // replace
      default:
        b.push_back(key(rng));
        b.push_back(k);
        break;  // insert before
    }
  }
  return b;
}

class RandomSequences : public ::testing::TestWithParam<Shape> {};

TEST_P(RandomSequences, AreValidAndMatchTheReference) {
  const Shape& s = GetParam();
  // Each shape starts from the same seed, so its inputs do not depend on which other shapes run.
  // Reproducing run N still means drawing the runs before it, as they share the generator.
  std::mt19937 rng(20261213);
  // Length 0 is included, so empty sequences can come up too.
  std::uniform_int_distribution<int> length(0, s.maxLength);
  for (int run = 0; run < s.runs; ++run) {
    const std::vector<int32_t> a = randomKeys(rng, length(rng), s.alphabet);
    const std::vector<int32_t> b = s.editRate >= 1 ? randomKeys(rng, length(rng), s.alphabet)
                                                   : edited(rng, a, s.alphabet, s.editRate);
    const std::vector<Hunk> hunks = wordSequenceDiff(a, b);
    // Validity comes first: an empty string means no violation, otherwise the text says what is
    // wrong. ASSERT stops the shape at its first bad run, and the run number is in the message.
    ASSERT_EQ(testing::hunkViolation<int32_t>(a, b, hunks), "") << "run " << run;
    // Exact equality, so where several diffs are equally short the engine has to pick the same one
    // as the reference.
    ASSERT_EQ(hunks, testing::ReferenceWordDiff(a, b).run()) << "run " << run;
  }
}

// Small alphabets repeat keys and leave few that are unique, which exercises the Myers step; large
// alphabets with short inputs give many anchors. Long inputs get fewer runs, since the reference
// copies its whole frontier each round.
INSTANTIATE_TEST_SUITE_P(Shapes, RandomSequences,
                         ::testing::Values(Shape{"tiny_alphabet", 12, 2, 1.0, 3000},
                                           Shape{"small_alphabet", 40, 5, 1.0, 2000},
                                           Shape{"many_unique_keys", 60, 200, 1.0, 1000},
                                           Shape{"light_edits", 300, 50, 0.05, 500},
                                           Shape{"heavy_edits_beyond_the_cap", 1500, 4, 0.6, 20},
                                           Shape{"rewrites_without_anchors", 900, 3000, 1.0, 10}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                           // Becomes part of the test name, so shape names must be unique and use
                           // only letters, digits and underscores.
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace jx::text
