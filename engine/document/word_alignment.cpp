#include "word_alignment.h"

#include <string_view>
#include <unordered_map>

#include "text/word_sequence_diff.h"

namespace jx::document {

std::vector<Hunk> alignWords(std::span<const WordToken> original,
                             std::span<const WordToken> modified) {
  std::unordered_map<std::string_view, int32_t> ids;
  ids.reserve(original.size() + modified.size());
  const auto intern = [&](std::span<const WordToken> tokens) {
    std::vector<int32_t> keys;
    keys.reserve(tokens.size());
    for (const WordToken& t : tokens) {
      keys.push_back(ids.try_emplace(t.text, static_cast<int32_t>(ids.size())).first->second);
    }
    return keys;
  };
  const std::vector<int32_t> a = intern(original);
  const std::vector<int32_t> b = intern(modified);
  return jx::text::wordSequenceDiffDense(a, b, static_cast<int32_t>(ids.size()));
}

}  // namespace jx::document
