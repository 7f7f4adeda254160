/*
 * Checks the word diff against a table of cases read from JSON and against two hand-built integer
 * inputs. The table goes through the string overload, the hand-built inputs through the integer
 * one. loadCases() runs while GoogleTest registers the tests, before a test body starts, and each
 * case then becomes a test of its own. The PrintTo overloads make hunks and cases readable in
 * failure messages.
 */
#include "text/word_sequence_diff.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "hunk_invariants.h"

namespace jx::text {

// Stays outside the unnamed namespace: argument-dependent lookup searches the namespace of Hunk
// itself and would not find it in there.
void PrintTo(const Hunk& h, std::ostream* os) {
  *os << "a[" << h.a0 << ", " << h.a1 << ") -> b[" << h.b0 << ", " << h.b1 << ")";
}

namespace {

struct WordCase {
  std::string name;
  std::vector<std::string> a;
  std::vector<std::string> b;
  std::vector<Hunk> hunks;
};

void PrintTo(const WordCase& c, std::ostream* os) { *os << c.name; }

// A file that cannot be opened or a missing field makes the JSON library throw, so a broken table
// stops the program during registration instead of yielding fewer tests.
std::vector<WordCase> loadCases() {
  std::ifstream in(JX_WORD_CASES);
  const nlohmann::json doc = nlohmann::json::parse(in);
  std::vector<WordCase> cases;
  for (const auto& c : doc.at("cases")) {
    WordCase wc{c.at("name"), c.at("a"), c.at("b"), {}};
    for (const auto& h : c.at("hunks")) {
      wc.hunks.push_back({h.at("a0"), h.at("a1"), h.at("b0"), h.at("b1")});
    }
    cases.push_back(std::move(wc));
  }
  return cases;
}

class WordCaseTable : public ::testing::TestWithParam<WordCase> {};

TEST_P(WordCaseTable, GivesTheExpectedHunks) {
  const WordCase& c = GetParam();
  const std::vector<Hunk> hunks = wordSequenceDiff(std::span<const std::string>(c.a), c.b);
  EXPECT_EQ(hunks, c.hunks);
  // Checked apart from the table, so an expected result that is itself no valid diff fails as
  // well.
  EXPECT_EQ(testing::hunkViolation<std::string>(c.a, c.b, hunks), "");
}

INSTANTIATE_TEST_SUITE_P(SharedCases, WordCaseTable, ::testing::ValuesIn(loadCases()),
                         [](const ::testing::TestParamInfo<WordCase>& info) {
                           std::string name;
                           // GoogleTest takes only letters, digits and underscores here and wants
                           // unique names. "a-b" and "a b" both become "a_b", so case names must
                           // differ in more than punctuation.
                           for (char ch : info.param.name)
                             name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return name;
                         });

// Keys far from 0 and negative ones take the renumbering path; the answer
// must not depend on which integers stand for the keys.
TEST(WordSequenceDiff, SparseKeysGiveTheSameHunksAsDenseOnes) {
  const std::vector<int32_t> dense_a{0, 1, 2, 3, 1, 4};
  const std::vector<int32_t> dense_b{0, 5, 2, 1, 3, 4};
  // Maps odd keys far below zero and even ones near the upper end, one to one: 3 becomes
  // -1999999997 and 2 becomes 1999999997. Equal keys stay equal and different ones stay different.
  auto sparse = [](std::vector<int32_t> keys) {
    for (int32_t& k : keys) k = k % 2 ? -2000000000 + k : 1999999999 - k;
    return keys;
  };
  const std::vector<int32_t> sparse_a = sparse(dense_a);
  const std::vector<int32_t> sparse_b = sparse(dense_b);
  const std::vector<Hunk> expected = wordSequenceDiff(dense_a, dense_b);
  EXPECT_EQ(wordSequenceDiff(sparse_a, sparse_b), expected);
  // Without this, two empty results would pass the comparison.
  EXPECT_FALSE(expected.empty());
}

// Each unique key anchors its neighbourhood, so a long input with scattered
// edits comes out as exactly those edits, however far apart.
TEST(WordSequenceDiff, LongInputWithScatteredEditsGivesExactlyThoseEdits) {
  std::vector<int32_t> a;
  // Multiples of 7 from 7 upwards keep their own value and occur once; the rest repeat the keys 0
  // to 4.
  for (int32_t i = 0; i < 100000; ++i) a.push_back(i % 7 == 0 ? i : i % 5);
  std::vector<int32_t> b = a;
  std::vector<Hunk> expected;
  for (int32_t pos = 1000; pos < 99000; pos += 9973) {
    // Position 1000 gets key -1001. Being negative, it also sends this input through the
    // renumbering.
    b[pos] = -1 - pos;  // a key that exists nowhere else
    expected.push_back({pos, pos + 1, pos, pos + 1});
  }
  EXPECT_EQ(wordSequenceDiff(a, b), expected);
}

}  // namespace
}  // namespace jx::text
