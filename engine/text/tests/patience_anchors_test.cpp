#include "text/patience_anchors.h"

#include <gtest/gtest.h>

#include <vector>

namespace jx::text {
namespace {

struct ChainCase {
  const char* name;
  std::vector<Anchor> pairs;
  std::vector<Anchor> chain;
};

void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

class LongestChain : public ::testing::TestWithParam<ChainCase> {};

TEST_P(LongestChain, KeepsTheExpectedAnchors) {
  EXPECT_EQ(longestIncreasingChain(GetParam().pairs), GetParam().chain);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LongestChain,
    ::testing::Values(
        ChainCase{"empty", {}, {}},
        ChainCase{"already increasing", {{0, 0}, {1, 2}, {2, 3}}, {{0, 0}, {1, 2}, {2, 3}}},
        ChainCase{"decreasing keeps the last placed", {{0, 2}, {1, 1}, {2, 0}}, {{2, 0}}},
        ChainCase{"skips the outlier", {{0, 0}, {1, 9}, {2, 1}, {3, 2}}, {{0, 0}, {2, 1}, {3, 2}}},
        ChainCase{"links follow the pile before",
                  {{0, 3}, {1, 4}, {2, 0}, {3, 1}, {4, 2}, {5, 5}},
                  {{2, 0}, {3, 1}, {4, 2}, {5, 5}}}),
    [](const ::testing::TestParamInfo<ChainCase>& info) {
      std::string name;
      for (const char* p = info.param.name; *p; ++p) name += *p == ' ' ? '_' : *p;
      return name;
    });

TEST(AnchorFinder, UsesOnlyKeysUniqueOnBothSidesOfTheRange) {
  // key 1 twice in a, key 2 twice in b, key 3 once each, key 4 only in a.
  const std::vector<int32_t> a{1, 3, 1, 2, 4};
  const std::vector<int32_t> b{2, 3, 2, 1};
  AnchorFinder finder(5);
  EXPECT_EQ(finder.chain(a, 0, 5, b, 0, 4), (std::vector<Anchor>{{1, 1}}));
  // Within a[2, 5) key 1 occurs once; key 2 still occurs twice in b.
  EXPECT_EQ(finder.chain(a, 2, 5, b, 0, 4), (std::vector<Anchor>{{2, 3}}));
  // The counters start clean on every call.
  EXPECT_EQ(finder.chain(a, 0, 5, b, 0, 4), (std::vector<Anchor>{{1, 1}}));
}

}  // namespace
}  // namespace jx::text
