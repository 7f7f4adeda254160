#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace jx::sheet {

inline constexpr std::uint32_t kNoId = 0xFFFFFFFFu;

inline std::uint64_t mix64(std::uint64_t x) {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ULL;
  x ^= x >> 33;
  return x;
}

// 64-bit hash of a byte string (8 bytes per step).
inline std::uint64_t hashBytes(std::string_view s, std::uint64_t seed = 0x9e3779b97f4a7c15ULL) {
  std::uint64_t h = seed ^ (s.size() * 0x100000001b3ULL);
  const char* p = s.data();
  std::size_t n = s.size();
  while (n >= 8) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    h = (h ^ mix64(w)) * 0x9fb21c651e98df25ULL;
    p += 8;
    n -= 8;
  }
  if (n > 0) {
    // The n < 8 last bytes as a little-endian number, from fixed-size loads
    // (overlapping ones carry the same bytes to the same places).
    std::uint64_t w;
    const auto byte = [&](std::size_t i) {
      return static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
    };
    if (n >= 4) {
      std::uint32_t lo, hi;
      std::memcpy(&lo, p, 4);
      std::memcpy(&hi, p + n - 4, 4);
      w = lo | (static_cast<std::uint64_t>(hi) << (8 * (n - 4)));
    } else {
      w = byte(0) | byte(n / 2) | byte(n - 1);
    }
    h = (h ^ mix64(w ^ (static_cast<std::uint64_t>(n) << 56))) * 0x9fb21c651e98df25ULL;
  }
  return mix64(h);
}

// Open-addressing table from 64-bit keys to slot numbers 0..size()-1, in
// insertion order. Key 0 is remapped so that 0 can mark an empty slot.
class HashIndex {
 public:
  explicit HashIndex(std::size_t expected = 16) { reserve(expected); }

  void reserve(std::size_t expected) {
    std::size_t cap = 16;
    while (cap < expected * 2) cap <<= 1;
    keys_.assign(cap, 0);
    slots_.assign(cap, 0);
    mask_ = cap - 1;
    count_ = 0;
  }

  // Returns the slot of `key`, adding it when new; `added` tells which.
  std::uint32_t insert(std::uint64_t key, bool& added) {
    if (key == 0) key = 1;
    if ((count_ + 1) * 2 > keys_.size()) grow();
    std::size_t i = mix64(key) & mask_;
    while (true) {
      if (keys_[i] == key) {
        added = false;
        return slots_[i];
      }
      if (keys_[i] == 0) {
        keys_[i] = key;
        slots_[i] = static_cast<std::uint32_t>(count_++);
        added = true;
        return slots_[i];
      }
      i = (i + 1) & mask_;
    }
  }

  // Slot of `key`, or -1.
  std::int64_t find(std::uint64_t key) const {
    if (key == 0) key = 1;
    std::size_t i = mix64(key) & mask_;
    while (true) {
      if (keys_[i] == key) return slots_[i];
      if (keys_[i] == 0) return -1;
      i = (i + 1) & mask_;
    }
  }

  std::size_t size() const { return count_; }

 private:
  void grow() {
    std::vector<std::uint64_t> oldKeys = std::move(keys_);
    std::vector<std::uint32_t> oldSlots = std::move(slots_);
    std::size_t cap = oldKeys.size() * 2;
    keys_.assign(cap, 0);
    slots_.assign(cap, 0);
    mask_ = cap - 1;
    for (std::size_t j = 0; j < oldKeys.size(); ++j) {
      if (oldKeys[j] == 0) continue;
      std::size_t i = mix64(oldKeys[j]) & mask_;
      while (keys_[i] != 0) i = (i + 1) & mask_;
      keys_[i] = oldKeys[j];
      slots_[i] = oldSlots[j];
    }
  }

  std::vector<std::uint64_t> keys_;
  std::vector<std::uint32_t> slots_;
  std::size_t mask_ = 0;
  std::size_t count_ = 0;
};

// Text hashes to ids numbered in order of arrival, open addressing. Each id
// remembers its hash and the original row it was first seen in (-1 for none).
// A slot holds the upper half of a hash and its id (8 bytes, so that large
// columns stay in cache); full hashes are compared through the id. Reused from
// column to column.
class IdTable {
 public:
  void prepare(std::size_t expected) {
    std::size_t cap = 16;
    while (cap < expected * 2) cap <<= 1;
    if (slots_.size() < cap) slots_.assign(cap, Slot{0, 0});
    mask_ = slots_.size() - 1;
    hashes_.reserve(expected);
    rows_.reserve(expected);
    sides_.reserve(expected);
  }

  std::uint32_t idOf(std::uint64_t h, int row, bool& added) {
    if ((hashes_.size() + 1) * 2 > slots_.size()) grow();
    const auto tag = static_cast<std::uint32_t>(h >> 32);
    for (std::size_t i = h & mask_;; i = (i + 1) & mask_) {
      Slot& s = slots_[i];
      if (s.idPlusOne == 0) {
        s = Slot{tag, static_cast<std::uint32_t>(hashes_.size() + 1)};
        hashes_.push_back(h);
        rows_.push_back(row);
        sides_.push_back(0);
        added = true;
        return s.idPlusOne - 1;
      }
      if (s.tag == tag && hashes_[s.idPlusOne - 1] == h) {
        added = false;
        return s.idPlusOne - 1;
      }
    }
  }

  std::uint32_t find(std::uint64_t h) const {
    const auto tag = static_cast<std::uint32_t>(h >> 32);
    for (std::size_t i = h & mask_;; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.idPlusOne == 0) return kNoId;
      if (s.tag == tag && hashes_[s.idPlusOne - 1] == h) return s.idPlusOne - 1;
    }
  }

  void prefetch(std::uint64_t h) const { __builtin_prefetch(&slots_[h & mask_]); }
  std::size_t size() const { return hashes_.size(); }
  std::uint64_t hashOf(std::uint32_t id) const { return hashes_[id]; }
  int rowOf(std::uint32_t id) const { return rows_[id]; }
  // Bit s set once the id was seen on side s.
  std::uint8_t& sides(std::uint32_t id) { return sides_[id]; }

  void clear() {
    if (hashes_.size() * 8 > slots_.size()) {
      std::fill(slots_.begin(), slots_.end(), Slot{0, 0});
    } else {
      for (std::uint64_t h : hashes_) slots_[slotOf(h)] = Slot{0, 0};
    }
    hashes_.clear();
    rows_.clear();
    sides_.clear();
  }

 private:
  struct Slot {
    std::uint32_t tag;        // upper half of the hash
    std::uint32_t idPlusOne;  // 0 for a free slot
  };

  std::size_t slotOf(std::uint64_t h) const {
    std::size_t i = h & mask_;
    while (slots_[i].idPlusOne == 0 || hashes_[slots_[i].idPlusOne - 1] != h) i = (i + 1) & mask_;
    return i;
  }

  void grow() {
    slots_.assign(std::max<std::size_t>(16, slots_.size() * 2), Slot{0, 0});
    mask_ = slots_.size() - 1;
    for (std::size_t id = 0; id < hashes_.size(); ++id) {
      std::size_t i = hashes_[id] & mask_;
      while (slots_[i].idPlusOne != 0) i = (i + 1) & mask_;
      slots_[i] =
          Slot{static_cast<std::uint32_t>(hashes_[id] >> 32), static_cast<std::uint32_t>(id + 1)};
    }
  }

  std::vector<Slot> slots_;
  std::vector<std::uint64_t> hashes_;
  std::vector<int> rows_;
  std::vector<std::uint8_t> sides_;
  std::size_t mask_ = 0;
};

}  // namespace jx::sheet
