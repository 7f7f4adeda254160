/*
 * Turns string or integer keys into dense ids by numbering each new key with the count of keys
 * before it.
 */
#include "key_interner.h"

namespace jx::text {

int32_t KeyInterner::intern(std::string_view key) {
  auto [it, inserted] = ids_.try_emplace(key, static_cast<int32_t>(ids_.size()));
  return it->second;
}

// The map keeps views into `keys`, so these strings must outlive the interner.
std::vector<int32_t> KeyInterner::internAll(std::span<const std::string> keys) {
  std::vector<int32_t> ids;
  ids.reserve(keys.size());
  for (const std::string& k : keys) ids.push_back(intern(k));
  return ids;
}

// One map serves both sequences: {50, 7} and {7, 9} become {0, 1} and {1, 2}, and 3 is returned.
int32_t densifyKeys(std::vector<int32_t>& a, std::vector<int32_t>& b) {
  std::unordered_map<int32_t, int32_t> ids;
  ids.reserve(a.size() + b.size());
  auto renumber = [&](std::vector<int32_t>& keys) {
    for (int32_t& k : keys) k = ids.try_emplace(k, static_cast<int32_t>(ids.size())).first->second;
  };
  renumber(a);
  renumber(b);
  return static_cast<int32_t>(ids.size());
}

}  // namespace jx::text
