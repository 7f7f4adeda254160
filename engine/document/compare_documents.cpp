/*
 * Turns a compare request into change records and page pairs, after refusing any input that the
 * later steps could not index or order. The word alignment feeds everything else: text records
 * come from the hunks after the optional move split, while page pairs come from the hunks before
 * it. Optional steps then append to the same change list, which is put back in document order
 * before the hooks that edit it in place.
 */
#include "compare_documents.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "page_pairing.h"
#include "picture_changes.h"
#include "text_changes.h"
#include "word_alignment.h"

namespace jx::document {
namespace {

bool finiteBox(double x, double y, double w, double h) {
  return std::isfinite(x) && std::isfinite(y) && std::isfinite(w) && std::isfinite(h);
}

// Returns the reason for the first bad token, or an empty string. With a page count of 0 the list
// has to be empty, since no page number can lie in 1..0.
std::string checkTokens(const std::vector<WordToken>& tokens, int32_t pages, const char* side) {
  int32_t previous = 1;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const WordToken& t = tokens[i];
    const char* fault = nullptr;
    if (t.page < 1 || t.page > pages)
      fault = ": page outside 1..";
    else if (t.page < previous)
      fault = ": pages out of order";
    else if (!finiteBox(t.x, t.y, t.w, t.h))
      fault = ": position is not a finite number";
    // Only the page-range fault needs the count added at its end: token 3 on page 7 of 5 gives
    // "original token 3: page outside 1..5".
    if (fault) {
      std::string reason = std::string(side) + " token " + std::to_string(i) + fault;
      if (t.page < 1 || t.page > pages) reason += std::to_string(pages);
      return reason;
    }
    previous = t.page;
  }
  return {};
}

std::string checkFigures(const std::vector<FigureRecord>& figures, int32_t pages,
                         const char* side) {
  for (size_t i = 0; i < figures.size(); ++i) {
    const FigureRecord& f = figures[i];
    const std::string where = std::string(side) + " figure " + std::to_string(i);
    if (f.page < 1 || f.page > pages) return where + ": page outside 1.." + std::to_string(pages);
    if (!finiteBox(f.x, f.y, f.w, f.h) || !std::isfinite(f.ptW) || !std::isfinite(f.ptH)) {
      return where + ": position is not a finite number";
    }
  }
  return {};
}

}  // namespace

std::string validateRequest(const CompareRequest& request) {
  // The limit is 1048576 pages. Counts are checked first because the token and figure checks
  // measure page numbers against them.
  constexpr int32_t kMaxPages = 1 << 20;
  if (request.originalPages < 0 || request.modifiedPages < 0 || request.originalPages > kMaxPages ||
      request.modifiedPages > kMaxPages) {
    return "page counts must lie between 0 and " + std::to_string(kMaxPages);
  }
  // All four checks run before the loop starts; their order only decides which reason is reported
  // when several lists are bad.
  for (const std::string& reason :
       {checkTokens(request.original, request.originalPages, "original"),
        checkTokens(request.modified, request.modifiedPages, "modified"),
        checkFigures(request.originalFigures, request.originalPages, "original"),
        checkFigures(request.modifiedFigures, request.modifiedPages, "modified")}) {
    if (!reason.empty()) return reason;
  }
  return {};
}

CompareResult compareDocuments(const CompareRequest& request, const RichSteps& steps) {
  if (const std::string reason = validateRequest(request); !reason.empty()) {
    throw std::invalid_argument(reason);
  }
  const std::vector<Hunk> hunks = alignWords(request.original, request.modified);
  // The split works on a copy because the unsplit hunks are needed again for page pairing and
  // pictures.
  std::vector<Hunk> split = hunks;
  if (request.rich.moved && steps.splitMoved) split = steps.splitMoved(request, hunks);

  CompareResult result;
  result.changes = textChanges(request.original, request.modified, split);
  result.pages = pairPages(request.original, request.modified, hunks, request.originalPages,
                           request.modifiedPages);

  bool added = false;
  if (request.rich.formatting && steps.formatting) {
    std::vector<ChangeRecord> formatted = steps.formatting(request, split);
    added = added || !formatted.empty();
    std::move(formatted.begin(), formatted.end(), std::back_inserter(result.changes));
  }
  // Has to follow page pairing, as the picture step reads result.pages.
  if (request.rich.images) {
    std::vector<ChangeRecord> pictures =
        pictureChanges(request.originalFigures, request.modifiedFigures, request.original,
                       request.modified, hunks, result.pages);
    added = added || !pictures.empty();
    std::move(pictures.begin(), pictures.end(), std::back_inserter(result.changes));
  }
  // Without additions the order from textChanges stands. The stable sort keeps records with equal
  // a0 and b0 in the order they were appended: text, then formatting, then pictures.
  if (added) {
    std::stable_sort(result.changes.begin(), result.changes.end(),
                     [](const ChangeRecord& l, const ChangeRecord& r) {
                       if (l.range.a0 != r.range.a0) return l.range.a0 < r.range.a0;
                       return l.range.b0 < r.range.b0;
                     });
  }
  if (request.rich.lists && steps.renumberLists) steps.renumberLists(request, result.changes);
  // Depends on no rich flag, only on the hook being set. It comes last, so no step here adds or
  // reorders records after it.
  if (steps.linkMoves) steps.linkMoves(result.changes);
  return result;
}

}  // namespace jx::document
