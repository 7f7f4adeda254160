#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace jx::text {

// Maps keys to dense ids 0, 1, 2, ... in order of first appearance, so that
// the diff compares integers instead of strings.
class KeyInterner {
 public:
  // The characters behind `key` must outlive the interner.
  int32_t intern(std::string_view key);
  std::vector<int32_t> internAll(std::span<const std::string> keys);
  int32_t size() const { return static_cast<int32_t>(ids_.size()); }

 private:
  std::unordered_map<std::string_view, int32_t> ids_;
};

// Renumbers arbitrary integer keys of both sequences densely (same key, same
// id across both); returns the number of distinct keys.
int32_t densifyKeys(std::vector<int32_t>& a, std::vector<int32_t>& b);

}  // namespace jx::text
