/*
 * Removes running headers, footers and footnotes from token lists before they are compared. The
 * sets are computed as flags per token, merged, and turned into ascending indices, from which the
 * shorter list is copied. Figures in the request are left alone.
 */
#include "ignore_filter.h"

#include "footnote_set.h"
#include "header_footer_set.h"

namespace jx::document {

std::vector<int32_t> keptTokens(std::span<const WordToken> tokens, IgnoreOptions ignore) {
  std::vector<uint8_t> removed(tokens.size(), 0);
  if (ignore.headersFooters || ignore.footnotes) {
    // Needed even when only footnotes are ignored, because the footnote search leaves these lines
    // out.
    const std::vector<uint8_t> running = headerFooterSet(tokens);
    if (ignore.headersFooters) removed = running;
    if (ignore.footnotes) {
      const std::vector<uint8_t> notes = footnoteSet(tokens, running);
      for (size_t i = 0; i < tokens.size(); ++i) removed[i] |= notes[i];
    }
  }
  std::vector<int32_t> kept;
  kept.reserve(tokens.size());
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (!removed[i]) kept.push_back(static_cast<int32_t>(i));
  }
  return kept;
}

std::vector<WordToken> selectTokens(std::span<const WordToken> tokens,
                                    std::span<const int32_t> kept) {
  std::vector<WordToken> out;
  out.reserve(kept.size());
  for (int32_t i : kept) out.push_back(tokens[static_cast<size_t>(i)]);
  return out;
}

void applyIgnore(CompareRequest& request, IgnoreOptions ignore) {
  if (!ignore.headersFooters && !ignore.footnotes) return;
  for (std::vector<WordToken>* side : {&request.original, &request.modified}) {
    const std::vector<int32_t> kept = keptTokens(*side, ignore);
    // Indices are kept in order and without repeats, so an equal size means nothing was removed
    // and the copy can be skipped.
    if (kept.size() != side->size()) *side = selectTokens(*side, kept);
  }
}

}  // namespace jx::document
