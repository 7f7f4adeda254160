/*
 * Aligns two token lists by giving each distinct text a small integer and running the sequence
 * diff on the integers. Both lists share one table, so equal words get equal ids whichever side
 * they come from. The table holds views of the token texts, which must stay unchanged while it is
 * in use.
 */
#include "word_alignment.h"

#include <bit>
#include <cstdint>
#include <string_view>

#include "text/word_sequence_diff.h"

namespace jx::document {
namespace {

// Dense ids for the token texts: an open-addressing table keyed by a hash of
// the bytes, comparing the texts only when the hashes agree.
class TextIds {
 public:
  explicit TextIds(size_t expected) {
    // The table never grows, so `expected` must be an upper bound on the distinct texts. Doubling
    // it keeps at least half the slots free, which guarantees that probing ends: 100 texts give
    // 256 slots.
    const size_t capacity = std::bit_ceil(std::max<size_t>(16, expected * 2));
    hashes_.assign(capacity, 0);
    ids_.assign(capacity, -1);
    mask_ = capacity - 1;
  }

  int32_t id(std::string_view text) {
    const uint64_t h = hash(text);
    const auto tag = static_cast<uint32_t>(h >> 32) | 1u;
    // The low hash bits choose the starting slot and the high half serves as the tag. A negative
    // id, not the tag, marks a free slot.
    for (size_t slot = static_cast<size_t>(h) & mask_;; slot = (slot + 1) & mask_) {
      if (ids_[slot] < 0) {
        hashes_[slot] = tag;
        ids_[slot] = static_cast<int32_t>(texts_.size());
        texts_.push_back(text);
        return ids_[slot];
      }
      if (hashes_[slot] == tag && texts_[static_cast<size_t>(ids_[slot])] == text) {
        return ids_[slot];
      }
    }
  }

  int32_t size() const { return static_cast<int32_t>(texts_.size()); }

 private:
  static uint64_t hash(std::string_view text) {
    uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a, then mixed
    for (unsigned char c : text) h = (h ^ c) * 0x100000001b3ull;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h;
  }

  std::vector<uint32_t> hashes_;
  std::vector<int32_t> ids_;
  std::vector<std::string_view> texts_;
  size_t mask_ = 0;
};

}  // namespace

std::vector<Hunk> alignWords(std::span<const WordToken> original,
                             std::span<const WordToken> modified) {
  TextIds ids(original.size() + modified.size());
  const auto intern = [&](std::span<const WordToken> tokens) {
    std::vector<int32_t> keys;
    keys.reserve(tokens.size());
    for (const WordToken& t : tokens) keys.push_back(ids.id(t.text));
    return keys;
  };
  // For "x y x" against "x z" the keys are {0, 1, 0} and {0, 2}, with 3 ids in all.
  const std::vector<int32_t> a = intern(original);
  const std::vector<int32_t> b = intern(modified);
  return jx::text::wordSequenceDiffDense(a, b, ids.size());
}

}  // namespace jx::document
