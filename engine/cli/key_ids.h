#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "hashing.h"

namespace jx::cli {

// Numbers keys 0, 1, 2, ... in order of first appearance: an open-addressing
// table whose slots hold the hash, the length and the first 16 bytes of their
// key (zero-filled), so that a lookup of a key of up to 16 bytes compares two
// words in one slot and touches nothing else. The characters behind each key
// must outlive the table.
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
      if (s.lo == p.lo && s.hi == p.hi && s.length == length &&
          (length <= 16 || sameTail(keys_[static_cast<std::size_t>(s.id)], p.key))) {
        return s.id;
      }
    }
  }
  std::int32_t id(std::string_view key) { return id(probe(key)); }
  std::int32_t size() const { return static_cast<std::int32_t>(keys_.size()); }

 private:
  struct Slot {
    std::uint64_t lo = 0;
    std::uint64_t hi = 0;
    std::uint64_t hash = 0;
    std::uint32_t length = 0;
    std::int32_t id = -1;
  };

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
    p.hash = n <= 16 ? sheet::mix64(p.lo * 0x9e3779b97f4a7c15ULL + p.hi * 0xc2b2ae3d27d4eb4fULL + n)
                     : sheet::hashBytes(key);
    p.key = key;
    return p;
  }
  static bool sameTail(std::string_view a, std::string_view b) {
    return std::memcmp(a.data() + 16, b.data() + 16, a.size() - 16) == 0;
  }
  std::int32_t add(std::size_t slot, const Probe& p);
  void grow();

  std::vector<Slot> slots_;
  std::vector<std::string_view> keys_;
  std::size_t mask_ = 0;
};

}  // namespace jx::cli
