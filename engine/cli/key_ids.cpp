#include "key_ids.h"

#include <algorithm>
#include <cstring>

#include "hashing.h"

namespace jx::cli {

KeyIds::KeyIds(std::size_t expectedKeys) {
  std::size_t n = 64;
  while (n < expectedKeys * 2) n *= 2;
  slots_.resize(n);
  mask_ = n - 1;
}

std::int32_t KeyIds::id(std::string_view key) {
  const std::uint64_t h = sheet::hashBytes(key);
  for (std::size_t i = h & mask_;; i = (i + 1) & mask_) {
    Slot& s = slots_[i];
    if (s.id < 0) {
      s.hash = h;
      s.id = static_cast<std::int32_t>(keys_.size());
      s.length = static_cast<std::uint32_t>(key.size());
      std::memcpy(s.head, key.data(), std::min<std::size_t>(key.size(), sizeof s.head));
      keys_.push_back(key);
      if (keys_.size() * 2 > slots_.size()) grow();
      return static_cast<std::int32_t>(keys_.size() - 1);
    }
    if (s.hash != h || s.length != key.size()) continue;
    if (key.size() <= sizeof s.head ? std::memcmp(s.head, key.data(), key.size()) == 0
                                    : keys_[static_cast<std::size_t>(s.id)] == key) {
      return s.id;
    }
  }
}

void KeyIds::grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  mask_ = slots_.size() - 1;
  for (const Slot& s : old) {
    if (s.id < 0) continue;
    std::size_t i = s.hash & mask_;
    while (slots_[i].id >= 0) i = (i + 1) & mask_;
    slots_[i] = s;
  }
}

}  // namespace jx::cli
