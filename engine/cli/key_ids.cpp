#include "key_ids.h"

namespace jx::cli {

KeyIds::KeyIds(std::size_t expectedKeys) {
  std::size_t n = 64;
  while (n < expectedKeys * 2) n *= 2;
  slots_.resize(n);
  mask_ = n - 1;
}

std::int32_t KeyIds::add(std::size_t slot, const Probe& p) {
  const auto id = static_cast<std::int32_t>(keys_.size());
  slots_[slot] = Slot{p.lo, static_cast<std::uint32_t>(p.key.size()), id};
  highs_.push_back(p.hi);
  keys_.push_back(p.key);
  if (keys_.size() * 2 > slots_.size()) grow();
  return id;
}

void KeyIds::grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  mask_ = slots_.size() - 1;
  for (const Slot& s : old) {
    if (s.id < 0) continue;
    const auto id = static_cast<std::size_t>(s.id);
    std::size_t i = hashOf(s.lo, highs_[id], keys_[id]) & mask_;
    while (slots_[i].id >= 0) i = (i + 1) & mask_;
    slots_[i] = s;
  }
}

}  // namespace jx::cli
