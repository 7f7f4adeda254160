/*
 * Decides which pages of two documents belong side by side. Words outside the hunks vote for the
 * pair of pages they lie on, and pairs are then accepted greedily from the most votes down, a page
 * being used at most once. A chain step keeps pairs that rise in both documents, and a final walk
 * over the modified pages fills in the unpaired ones. The hunks must be in ascending order, since
 * the vote count walks both token lists once.
 */
#include "page_pairing.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "text/patience_anchors.h"

namespace jx::document {
namespace {

struct Vote {
  int32_t original = 0;
  int32_t modified = 0;
  int64_t votes = 0;
  size_t order = 0;
};

// Tokens between hunks are equal and advance in step, while a hunk moves both indexes past its own
// range. With a hunk {2, 3, 2, 5}, tokens 0 and 1 vote with their namesakes, then original token 3
// votes with modified token 5.
std::vector<Vote> countVotes(std::span<const WordToken> original,
                             std::span<const WordToken> modified, std::span<const Hunk> hunks) {
  std::map<std::pair<int32_t, int32_t>, size_t> index;
  std::vector<Vote> votes;
  int32_t i = 0;
  int32_t j = 0;
  // Neighbouring words mostly share their pair of pages: remember the last one.
  std::pair<int32_t, int32_t> lastKey{0, 0};
  // SIZE_MAX marks that no key is remembered yet, so the first word takes the map lookup whatever
  // its pages are.
  size_t lastIndex = SIZE_MAX;
  const auto countStretch = [&](int32_t aEnd) {
    for (; i < aEnd && static_cast<size_t>(j) < modified.size(); ++i, ++j) {
      const std::pair key{original[static_cast<size_t>(i)].page,
                          modified[static_cast<size_t>(j)].page};
      if (lastIndex == SIZE_MAX || key != lastKey) {
        auto [it, added] = index.try_emplace(key, votes.size());
        if (added) votes.push_back(Vote{key.first, key.second, 0, votes.size()});
        lastKey = key;
        lastIndex = it->second;
      }
      ++votes[lastIndex].votes;
    }
  };
  for (const Hunk& h : hunks) {
    countStretch(h.a0);
    i = h.a1;
    j = h.b1;
  }
  countStretch(static_cast<int32_t>(original.size()));
  return votes;
}

}  // namespace

std::vector<PagePair> pairPages(std::span<const WordToken> original,
                                std::span<const WordToken> modified, std::span<const Hunk> hunks,
                                int32_t originalPages, int32_t modifiedPages) {
  std::vector<Vote> votes = countVotes(original, modified, hunks);
  std::stable_sort(votes.begin(), votes.end(), [](const Vote& l, const Vote& r) {
    // Equal votes go to the lower modified page, which keeps the greedy choice below repeatable.
    if (l.votes != r.votes) return l.votes > r.votes;
    return l.modified < r.modified;
  });
  // Page numbers start at 1, hence the extra slot; max keeps a negative page count from becoming a
  // huge size.
  std::vector<uint8_t> takenO(static_cast<size_t>(std::max(originalPages, 0)) + 1, 0);
  std::vector<uint8_t> takenM(static_cast<size_t>(std::max(modifiedPages, 0)) + 1, 0);
  std::vector<jx::text::Anchor> taken;
  for (const Vote& v : votes) {
    // Page numbers come from the tokens and may disagree with the page counts; this check keeps
    // the indexing below in bounds.
    if (v.original < 1 || v.original > originalPages || v.modified < 1 ||
        v.modified > modifiedPages) {
      continue;
    }
    if (takenO[static_cast<size_t>(v.original)] || takenM[static_cast<size_t>(v.modified)])
      continue;
    takenO[static_cast<size_t>(v.original)] = 1;
    takenM[static_cast<size_t>(v.modified)] = 1;
    taken.push_back(jx::text::Anchor{v.original, v.modified});
  }
  std::sort(taken.begin(), taken.end(),
            [](const jx::text::Anchor& l, const jx::text::Anchor& r) { return l.a < r.a; });
  // The walk below needs original pages that rise with the modified ones: a crossing pair would
  // set nextOriginal back and list pages twice.
  const std::vector<jx::text::Anchor> chain = jx::text::longestIncreasingChain(taken);

  std::vector<int32_t> originalOf(static_cast<size_t>(std::max(modifiedPages, 0)) + 1, 0);
  for (const jx::text::Anchor& p : chain) originalOf[static_cast<size_t>(p.b)] = p.a;

  std::vector<PagePair> pairs;
  pairs.reserve(static_cast<size_t>(std::max(originalPages, 0) + std::max(modifiedPages, 0)));
  int32_t nextOriginal = 1;
  // With three pages on each side and the chain 1-1, 2-3, this yields (1,1), (0,2), (2,3), and the
  // last loop adds (3,0).
  for (int32_t m = 1; m <= modifiedPages; ++m) {
    const int32_t o = originalOf[static_cast<size_t>(m)];
    if (o == 0) {
      pairs.push_back(PagePair{0, m});
      continue;
    }
    for (; nextOriginal < o; ++nextOriginal) pairs.push_back(PagePair{nextOriginal, 0});
    pairs.push_back(PagePair{o, m});
    nextOriginal = o + 1;
  }
  for (; nextOriginal <= originalPages; ++nextOriginal) pairs.push_back(PagePair{nextOriginal, 0});
  return pairs;
}

}  // namespace jx::document
