/*
 * Compares the pictures of two documents and reports the differences as change records. Small
 * figures are dropped first; a matcher then pairs look-alikes by nearness to their predicted
 * place, pairs leftovers that overlap on paired pages, and reports what is still unmatched as
 * removed or added. The passes share two arrays of taken flags, so a picture enters at most one
 * pair and the order of the passes affects the outcome. Hunks and page pairs must be ready
 * beforehand, since predictions, pairing and carets rest on them.
 */
#include "picture_changes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "page_marks.h"
#include "picture_likeness.h"
#include "word_positions.h"

namespace jx::document {
namespace {

constexpr double kInfinite = std::numeric_limits<double>::infinity();
constexpr double kMinPicturePoints = 12;

// A possible pair, as indexes into P_ and Q_. Look-alikes sort by rising score and replacements by
// falling score. An infinite distance means that q's page is neither a predicted page nor the one
// paired with p's page.
struct Candidate {
  size_t p = 0;
  size_t q = 0;
  double score = 0;  // cost, or overlap for replacements
  double distance = kInfinite;
};

// The clamp keeps the rounded value inside int32_t, whose limit is about 2.1e9.
PointSize roundedSize(const FigureRecord& f) {
  return PointSize{static_cast<int32_t>(std::lround(std::clamp(f.ptW, -1e9, 1e9))),
                   static_cast<int32_t>(std::lround(std::clamp(f.ptH, -1e9, 1e9)))};
}

std::string sizeText(const FigureRecord& f) {
  const PointSize s = roundedSize(f);
  return "Image, " + std::to_string(s.w) + " \xC3\x97 " + std::to_string(s.h) + " pt";
}

PageMark boxMark(const FigureRecord& f) {
  PageMark m;
  m.page = f.page;
  m.rects.push_back(PageRect{f.page, f.x, f.y, f.w, f.h});
  return m;
}

// Holds spans, not copies, so the figures, tokens and hunks must outlive it.
class Matcher {
 public:
  Matcher(std::span<const FigureRecord> P, std::span<const FigureRecord> Q,
          std::span<const WordToken> original, std::span<const WordToken> modified,
          std::span<const Hunk> hunks, std::span<const PagePair> pages)
      : P_(P), Q_(Q), original_(original), modified_(modified), hunks_(hunks) {
    for (const PagePair& pair : pages) {
      if (pair.original > 0 && pair.modified > 0) {
        // Grows the table just as far as the highest page seen, in whatever order the pairs come;
        // slots filled with 0 read as unpaired.
        pairOfOriginal_.resize(std::max(pairOfOriginal_.size(), size_t(pair.original) + 1), 0);
        pairOfModified_.resize(std::max(pairOfModified_.size(), size_t(pair.modified) + 1), 0);
        pairOfOriginal_[size_t(pair.original)] = pair.modified;
        pairOfModified_[size_t(pair.modified)] = pair.original;
      }
    }
    // Computed once and reused for the predictions of all original pictures.
    const std::vector<int32_t> matched = matchedTokens(original.size(), hunks);
    places_.reserve(P.size());
    for (const FigureRecord& p : P) {
      places_.push_back(predictedPlaces(p, original, modified, matched));
    }
  }

  std::vector<ChangeRecord> run() {
    std::vector<ChangeRecord> records;
    if (P_.empty() && Q_.empty()) return records;
    takenP_.assign(P_.size(), 0);
    takenQ_.assign(Q_.size(), 0);
    // Look-alikes go first, so that a picture that merely moved is not taken as the replacement of
    // another one it happens to overlap.
    matchLookAlikes(records);
    matchReplacements(records);
    for (size_t p = 0; p < P_.size(); ++p) {
      if (!takenP_[p]) records.push_back(removed(P_[p]));
    }
    for (size_t q = 0; q < Q_.size(); ++q) {
      if (!takenQ_[q]) records.push_back(added(Q_[q]));
    }
    // Stable, so records with the same a0 and b0 keep the order of the steps above: matched,
    // replaced, removed, added.
    std::stable_sort(records.begin(), records.end(),
                     [](const ChangeRecord& l, const ChangeRecord& r) {
                       if (l.range.a0 != r.range.a0) return l.range.a0 < r.range.a0;
                       return l.range.b0 < r.range.b0;
                     });
    return records;
  }

 private:
  // Gives 0 for a page beyond the table as well as for an unpaired one.
  int32_t paired(int32_t page, bool fromOriginal) const {
    const std::vector<int32_t>& map = fromOriginal ? pairOfOriginal_ : pairOfModified_;
    return page > 0 && size_t(page) < map.size() ? map[size_t(page)] : 0;
  }

  // The nearest of several guesses counts: the places predicted from the surrounding words, and
  // the picture's own old position if q lies on the paired page. A picture that stayed put while
  // the text moved thus still gets a distance near 0.
  double distance(size_t pi, const FigureRecord& q) const {
    const FigureRecord& p = P_[pi];
    double best = kInfinite;
    for (const PredictedPlace& place : places_[pi]) {
      if (place.page == q.page) best = std::min(best, std::hypot(q.x - place.x, q.y - place.y));
    }
    if (paired(p.page, true) == q.page) {
      best = std::min(best, std::hypot(q.x - p.x, q.y - p.y));
    }
    return best;
  }

  void matchLookAlikes(std::vector<ChangeRecord>& records) {
    std::vector<Candidate> pairs;
    for (size_t p = 0; p < P_.size(); ++p) {
      for (size_t q = 0; q < Q_.size(); ++q) {
        if (!looksAlike(P_[p], Q_[q])) continue;
        const double d = distance(p, Q_[q]);
        const int32_t expected = places_[p].empty() ? P_[p].page : places_[p].front().page;
        // Positions are page fractions, so two points on a page are at most about 1.41 apart.
        // Starting at 10 ranks pairs without a distance behind those, and among themselves by
        // pages away from the expected one: two pages off costs 12.
        const double cost = std::isfinite(d) ? d : 10.0 + std::abs(Q_[q].page - expected);
        pairs.push_back(Candidate{p, q, cost, d});
      }
    }
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const Candidate& l, const Candidate& r) { return l.score < r.score; });
    for (const Candidate& c : pairs) {
      // Greedy: the cheapest pair claims both pictures, and later candidates that need either of
      // them are passed over. This settles which copy goes with which when one picture occurs
      // several times.
      if (takenP_[c.p] || takenQ_[c.q]) continue;
      takenP_[c.p] = takenQ_[c.q] = 1;
      const bool same = sameSize(P_[c.p], Q_[c.q]);
      // Unchanged pictures get no record but stay taken, or they would be reported as removed and
      // added. A shift of 0.015 of the page passes as unchanged, one of 0.03 is a move; a changed
      // size is reported at any distance.
      if (same && c.distance <= 0.02) continue;
      records.push_back(matchedRecord(P_[c.p], Q_[c.q], same ? "moved" : "resized"));
    }
  }

  // Predicted places contribute their y alone and p keeps its own x, so text inserted above shifts
  // the box down before the overlap is measured. The first ratio compares no pages, because the
  // caller has already limited q to the paired page.
  double replacementOverlap(size_t pi, const FigureRecord& q) const {
    const FigureRecord& p = P_[pi];
    double best = overlapRatio(p.x, p.y, p.w, p.h, q.x, q.y, q.w, q.h);
    for (const PredictedPlace& place : places_[pi]) {
      if (place.page != q.page) continue;
      best = std::max(best, overlapRatio(p.x, place.y, p.w, p.h, q.x, q.y, q.w, q.h));
    }
    return best;
  }

  void matchReplacements(std::vector<ChangeRecord>& records) {
    std::vector<Candidate> pairs;
    for (size_t p = 0; p < P_.size(); ++p) {
      if (takenP_[p]) continue;
      const int32_t page = paired(P_[p].page, true);
      if (page == 0) continue;
      for (size_t q = 0; q < Q_.size(); ++q) {
        if (takenQ_[q] || Q_[q].page != page) continue;
        const double overlap = replacementOverlap(p, Q_[q]);
        // Two equal boxes offset by half their width share a third of their union, 0.33, and still
        // qualify.
        if (overlap >= 0.3) pairs.push_back(Candidate{p, q, overlap, 0});
      }
    }
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const Candidate& l, const Candidate& r) { return l.score > r.score; });
    for (const Candidate& c : pairs) {
      if (takenP_[c.p] || takenQ_[c.q]) continue;
      takenP_[c.p] = takenQ_[c.q] = 1;
      records.push_back(matchedRecord(P_[c.p], Q_[c.q], "replaced"));
    }
  }

  static ChangeRecord base(const char* change, const char* label) {
    ChangeRecord r;
    r.kind = ChangeKind::Graphic;
    r.label = label;
    r.graphic = GraphicDetail{change, {}, {}, {}};
    return r;
  }

  // Both positions come from the pictures themselves, not from the hunks, and the range is empty
  // on each side: it marks a point between words and covers no text.
  ChangeRecord matchedRecord(const FigureRecord& p, const FigureRecord& q,
                             const std::string& change) {
    ChangeRecord r = base(change.c_str(), change == "moved"     ? "Image moved"
                                          : change == "resized" ? "Image resized"
                                                                : "Image replaced");
    const int32_t a = positionAt(original_, p.page, p.y);
    const int32_t b = positionAt(modified_, q.page, q.y);
    r.range = Hunk{a, a, b, b};
    r.before = sizeText(p);
    r.after = sizeText(q);
    r.original = boxMark(p);
    r.modified = boxMark(q);
    r.graphic->from = roundedSize(p);
    r.graphic->to = roundedSize(q);
    // A replacement lies on the paired page by construction, so a differing page number there is
    // no move and is not reported.
    if (change != "replaced" && p.page != q.page) r.graphic->page = q.page;
    return r;
  }

  // The caret on the other side of a picture found on one side only.
  PageMark missingSideMark(const FigureRecord& f, bool fromOriginal, int32_t mapped) const {
    const int32_t page = paired(f.page, fromOriginal);
    // Without a paired page there is no spot to copy, so the caret goes to the word position
    // mapped through the hunks. Otherwise it stands at the picture's own left edge and height on
    // the paired page.
    if (page == 0) return rangeMark(fromOriginal ? modified_ : original_, mapped, mapped);
    PageMark m;
    m.page = page;
    m.caret = true;
    m.rects.push_back(PageRect{page, f.x, f.y, kCaretWidth, f.h});
    return m;
  }

  // The picture has no partner, so its place in the modified text is its original word position
  // carried through the hunks; added() does the same in the other direction.
  ChangeRecord removed(const FigureRecord& p) const {
    ChangeRecord r = base("removed", "Image removed");
    const int32_t a = positionAt(original_, p.page, p.y);
    const int32_t b = mapThroughHunks(a, hunks_, true);
    r.range = Hunk{a, a, b, b};
    r.before = sizeText(p);
    r.original = boxMark(p);
    r.modified = missingSideMark(p, true, b);
    r.graphic->from = roundedSize(p);
    return r;
  }

  ChangeRecord added(const FigureRecord& q) const {
    ChangeRecord r = base("added", "Image added");
    const int32_t b = positionAt(modified_, q.page, q.y);
    const int32_t a = mapThroughHunks(b, hunks_, false);
    r.range = Hunk{a, a, b, b};
    r.after = sizeText(q);
    r.original = missingSideMark(q, false, a);
    r.modified = boxMark(q);
    r.graphic->to = roundedSize(q);
    return r;
  }

  std::span<const FigureRecord> P_;
  std::span<const FigureRecord> Q_;
  std::span<const WordToken> original_;
  std::span<const WordToken> modified_;
  std::span<const Hunk> hunks_;
  std::vector<std::vector<PredictedPlace>> places_;
  std::vector<int32_t> pairOfOriginal_;  // original page -> modified page, 0 when unpaired
  std::vector<int32_t> pairOfModified_;
  std::vector<uint8_t> takenP_;
  std::vector<uint8_t> takenQ_;
};

}  // namespace

std::vector<ChangeRecord> pictureChanges(std::span<const FigureRecord> originalPictures,
                                         std::span<const FigureRecord> modifiedPictures,
                                         std::span<const WordToken> original,
                                         std::span<const WordToken> modified,
                                         std::span<const Hunk> hunks,
                                         std::span<const PagePair> pages) {
  // Bullets and rules are not pictures worth reporting.
  const auto large = [](std::span<const FigureRecord> figures) {
    std::vector<FigureRecord> kept;
    for (const FigureRecord& f : figures) {
      // Both sides must reach the limit: a 300 by 2 pt line is dropped however long it is.
      if (f.ptW >= kMinPicturePoints && f.ptH >= kMinPicturePoints) kept.push_back(f);
    }
    return kept;
  };
  const std::vector<FigureRecord> P = large(originalPictures);
  const std::vector<FigureRecord> Q = large(modifiedPictures);
  // P and Q are locals that the matcher views through spans, so run() has to finish before this
  // function returns.
  return Matcher(P, Q, original, modified, hunks, pages).run();
}

}  // namespace jx::document
