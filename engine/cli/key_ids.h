#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "hashing.h"
#include "huge_pages.h"

namespace jx::cli {

// Numbers keys 0, 1, 2, ... in order of first appearance: an open-addressing
// table of 16-byte slots, each with the length and the first 8 bytes of its
// key (zero-filled), so that a lookup of a key of up to 8 bytes compares one
// slot and touches nothing else; longer keys also compare their next 8 bytes
// (kept by id: the keys seen first, and so the frequent ones, sit together)
// and then the rest. The characters behind each key must outlive the table.
class KeyIds {
 public:
  // A key ready for lookup: its first 16 bytes, zero-filled, and its hash.
  struct Probe {
    std::uint64_t lo = 0;
    std::uint64_t hi = 0;
    std::uint64_t hash = 0;
    std::string_view key;
  };

  // Any key.
  static Probe probe(std::string_view key) {
    char head[16] = {};
    std::memcpy(head, key.data(), key.size() < 16 ? key.size() : 16);
    return finish(head, key);
  }

  // A key with at least 16 readable bytes from its start (the bytes after
  // the key are ignored): no copy.
  static Probe probePadded(std::string_view key) { return finish(key.data(), key); }

  explicit KeyIds(std::size_t expectedKeys = 1024);

  // Brings the slot where a lookup of `p` starts into the cache.
  void prefetch(const Probe& p) const { __builtin_prefetch(&slots_[p.hash & mask_]); }

  std::int32_t id(const Probe& p) {
    const std::uint32_t length = static_cast<std::uint32_t>(p.key.size());
    for (std::size_t i = p.hash & mask_;; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.id < 0) return add(i, p);
      if (s.lo == p.lo && s.length == length &&
          (length <= 8 || sameRest(static_cast<std::size_t>(s.id), p))) {
        return s.id;
      }
    }
  }
  std::int32_t id(std::string_view key) { return id(probe(key)); }
  std::int32_t size() const { return static_cast<std::int32_t>(keys_.size()); }
  std::string_view key(std::int32_t id) const { return keys_[static_cast<std::size_t>(id)]; }
  ~KeyIds();
  KeyIds(const KeyIds&) = delete;
  KeyIds& operator=(const KeyIds&) = delete;

 private:
  struct Slot {
    std::uint64_t lo = 0;
    std::uint32_t length = 0;
    std::int32_t id = -1;
  };

  static std::uint64_t hashOf(std::uint64_t lo, std::uint64_t hi, std::string_view key) {
    const std::size_t n = key.size();
    return n <= 16 ? sheet::mix64(lo * 0x9e3779b97f4a7c15ULL + hi * 0xc2b2ae3d27d4eb4fULL + n)
                   : sheet::hashBytes(key);
  }
  static Probe finish(const char* head, std::string_view key) {
    Probe p;
    std::memcpy(&p.lo, head, 8);
    std::memcpy(&p.hi, head + 8, 8);
    const std::size_t n = key.size();
    if (n < 16) {
      // Only the key's own bytes count (little-endian: the first bytes are the low ones).
      if (n <= 8) {
        p.hi = 0;
        p.lo &= n == 8 ? ~0ULL : (1ULL << (8 * n)) - 1;
      } else {
        p.hi &= (1ULL << (8 * (n - 8))) - 1;
      }
    }
    p.hash = hashOf(p.lo, p.hi, key);
    p.key = key;
    return p;
  }
  // Bytes 8 and on of the key with id `id` against those of `p`.
  bool sameRest(std::size_t id, const Probe& p) const {
    if (highs_[id] != p.hi) return false;
    const std::string_view key = keys_[id];
    return key.size() <= 16 ||
           std::memcmp(key.data() + 16, p.key.data() + 16, key.size() - 16) == 0;
  }
  std::int32_t add(std::size_t slot, const Probe& p);
  void grow();

  // Empty slots (id -1); a large table on huge pages of its own.
  static Slot* newSlots(std::size_t count);

  Slot* slots_ = nullptr;
  std::vector<std::uint64_t, BlockAllocator<std::uint64_t>> highs_;
  std::vector<std::string_view, BlockAllocator<std::string_view>> keys_;
  std::size_t mask_ = 0;
};

}  // namespace jx::cli
