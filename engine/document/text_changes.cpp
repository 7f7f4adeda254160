/*
 * Turns the hunks of an alignment into change records, one per hunk and in the same order. Which
 * of the two ranges is empty decides the kind; the words of each range are joined and clipped for
 * display, and rangeMark supplies the marks. Hunk bounds must be valid indices into the token
 * lists, as they are used unchecked.
 */
#include "text_changes.h"

#include <string>

#include "page_marks.h"
#include "text_forms.h"

namespace jx::document {
namespace {

std::string wordsOf(std::span<const WordToken> tokens, int32_t from, int32_t to) {
  std::string out;
  for (int32_t i = from; i < to; ++i) {
    if (i > from) out += ' ';
    out += tokens[static_cast<size_t>(i)].text;
    // A code point takes at most 4 bytes, so more than 364 bytes means more than 91 characters,
    // and clipText still sees a text long enough to cut.
    if (out.size() > 4 * 91) break;  // enough for the 90-character cut
  }
  return clipText(out);
}

}  // namespace

std::vector<ChangeRecord> textChanges(std::span<const WordToken> original,
                                      std::span<const WordToken> modified,
                                      std::span<const Hunk> hunks) {
  std::vector<ChangeRecord> records;
  records.reserve(hunks.size());
  for (const Hunk& h : hunks) {
    ChangeRecord r;
    const bool hasBefore = h.a1 > h.a0;
    const bool hasAfter = h.b1 > h.b0;
    r.kind = hasBefore && hasAfter ? ChangeKind::Replaced
             : hasAfter            ? ChangeKind::Inserted
                                   : ChangeKind::Deleted;
    r.before = wordsOf(original, h.a0, h.a1);
    r.after = wordsOf(modified, h.b0, h.b1);
    // The texts are tested here, not the ranges, because a range of tokens with empty text also
    // gives an empty string.
    if (!r.before.empty() && !r.after.empty())
      r.label = r.before + " \xE2\x86\x92 " + r.after;
    else if (!r.before.empty())
      r.label = r.before;
    else if (!r.after.empty())
      r.label = r.after;
    else
      r.label = "(empty)";
    // The range covers the whole hunk even where the texts were clipped.
    r.range = h;
    r.original = rangeMark(original, h.a0, h.a1);
    r.modified = rangeMark(modified, h.b0, h.b1);
    records.push_back(std::move(r));
  }
  return records;
}

}  // namespace jx::document
