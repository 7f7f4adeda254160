/*
 * Relates places on pages to indices in the token lists, and carries both from the original to the
 * modified document. matchedTokens turns the hunks into a token-to-token table, which
 * predictedPlaces reads to shift a picture by as much as the words near it moved. Tokens must be
 * ordered by page, and hunks must be in ascending order without overlap.
 */
#include "word_positions.h"

#include <algorithm>

namespace jx::document {
namespace {

double centreOf(const WordToken& t) { return t.y + t.h / 2; }

size_t firstOnPage(std::span<const WordToken> tokens, int32_t page) {
  // A binary search, which is why the tokens must be ordered by page. If the page has no tokens,
  // the result is the next later page's first token or the list size.
  const auto it = std::partition_point(tokens.begin(), tokens.end(),
                                       [page](const WordToken& t) { return t.page < page; });
  return static_cast<size_t>(it - tokens.begin());
}

}  // namespace

int32_t positionAt(std::span<const WordToken> tokens, int32_t page, double top) {
  size_t i = firstOnPage(tokens, page);
  while (i < tokens.size() && tokens[i].page == page && centreOf(tokens[i]) < top) ++i;
  return static_cast<int32_t>(i);
}

std::vector<int32_t> matchedTokens(size_t originalSize, std::span<const Hunk> hunks) {
  std::vector<int32_t> matched(originalSize, -1);
  int32_t i = 0;
  int32_t j = 0;
  // Tokens between hunks are equal on both sides, so the two indices advance in step.
  const auto fill = [&](int32_t end) {
    for (; i < end && static_cast<size_t>(i) < originalSize; ++i, ++j) {
      matched[static_cast<size_t>(i)] = j;
    }
  };
  for (const Hunk& h : hunks) {
    fill(h.a0);
    // Jumping over both ranges leaves -1 in place for the hunk's original tokens.
    i = h.a1;
    j = h.b1;
  }
  fill(static_cast<int32_t>(originalSize));
  return matched;
}

int32_t mapThroughHunks(int32_t t, std::span<const Hunk> hunks, bool forward) {
  for (const Hunk& h : hunks) {
    const int32_t from0 = forward ? h.a0 : h.b0;
    const int32_t from1 = forward ? h.a1 : h.b1;
    const int32_t to0 = forward ? h.b0 : h.a0;
    // Before a hunk, the distance to its start is the same on both sides. With {2, 4, 2, 3} and
    // {6, 6, 5, 8}, position 4 maps to 5 - (6 - 4) = 3.
    if (t < from0) return to0 - (from0 - t);
    // Inside a hunk there is no exact partner, so the start of the other range stands in.
    if (t < from1) return to0;
  }
  // Without hunks the lists are equal; this also has to precede back(), which needs an element.
  if (hunks.empty()) return t;
  const Hunk& last = hunks.back();
  return forward ? last.b1 + (t - last.a1) : last.a1 + (t - last.b1);
}

std::vector<PredictedPlace> predictedPlaces(const FigureRecord& picture,
                                            std::span<const WordToken> original,
                                            std::span<const WordToken> modified,
                                            std::span<const int32_t> matched) {
  const double top = picture.y;
  const double bottom = picture.y + picture.h;
  size_t begin = firstOnPage(original, picture.page);
  size_t end = begin;
  while (end < original.size() && original[end].page == picture.page) ++end;

  std::vector<size_t> chosen;
  size_t above = SIZE_MAX;
  size_t below = SIZE_MAX;
  for (size_t i = begin; i < end; ++i) {
    // A word inside a hunk has no partner to measure a shift from.
    if (matched[i] < 0) continue;
    const double c = centreOf(original[i]);
    // One matched word level with the picture is enough and ends the search. Otherwise `above`
    // ends as the last word above it and `below` as the first one beneath.
    if (c >= top && c <= bottom) {
      chosen.push_back(i);
      break;
    }
    if (c < top)
      above = i;
    else if (c > bottom && below == SIZE_MAX)
      below = i;
  }
  // The two neighbours may have moved differently, so each gives its own place; with no matched
  // word on the page the result is empty.
  if (chosen.empty()) {
    if (above != SIZE_MAX) chosen.push_back(above);
    if (below != SIZE_MAX) chosen.push_back(below);
  }
  std::vector<PredictedPlace> places;
  for (size_t i : chosen) {
    const WordToken& from = original[i];
    const WordToken& to = modified[static_cast<size_t>(matched[i])];
    // If a word moved from page 2, y 0.30 to page 3, y 0.10, a picture on page 2 at y 0.40 is
    // predicted on page 3 at y 0.20. The x position is kept.
    places.push_back(PredictedPlace{picture.page + (to.page - from.page), picture.x,
                                    picture.y + (to.y - from.y)});
  }
  return places;
}

}  // namespace jx::document
