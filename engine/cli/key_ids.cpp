/*
 * Builds, fills and enlarges the hash table behind the key numbering. The slot count stays a power
 * of two, so masking a hash gives a slot. Adding a key appends it to the arrays indexed by id,
 * then doubles the table once more than half is used.
 */
#include "key_ids.h"

#include <cstdlib>
#include <memory>

#include "huge_pages.h"

namespace jx::cli {

KeyIds::Slot* KeyIds::newSlots(std::size_t count) {
  Slot* slots = static_cast<Slot*>(allocateBlock(count * sizeof(Slot)));
  std::uninitialized_fill_n(slots, count, Slot{});
  return slots;
}

KeyIds::KeyIds(std::size_t expectedKeys) {
  std::size_t n = 64;
  while (n < expectedKeys * 2) n *= 2;
  slots_ = newSlots(n);
  mask_ = n - 1;
  highs_.reserve(expectedKeys);
  keys_.reserve(expectedKeys);
}

KeyIds::~KeyIds() { std::free(slots_); }

std::int32_t KeyIds::add(std::size_t slot, const Probe& p) {
  const auto id = static_cast<std::int32_t>(keys_.size());
  slots_[slot] = Slot{p.lo, static_cast<std::uint32_t>(p.key.size()), id};
  highs_.push_back(p.hi);
  keys_.push_back(p.key);
  // 1024 expected keys give 2048 slots, so the 1025th key grows the table; empty slots remain to
  // end a probe.
  if (keys_.size() * 2 > mask_ + 1) grow();
  return id;
}

void KeyIds::grow() {
  Slot* old = slots_;
  const std::size_t oldCount = mask_ + 1;
  slots_ = newSlots(oldCount * 2);
  mask_ = oldCount * 2 - 1;
  for (std::size_t k = 0; k < oldCount; ++k) {
    const Slot& s = old[k];
    if (s.id < 0) continue;
    const auto id = static_cast<std::size_t>(s.id);
    // Slots hold no hash, so it is rebuilt from the stored key; ids stay unchanged.
    std::size_t i = hashOf(s.lo, highs_[id], keys_[id]) & mask_;
    while (slots_[i].id >= 0) i = (i + 1) & mask_;
    slots_[i] = s;
  }
  std::free(old);
}

}  // namespace jx::cli
