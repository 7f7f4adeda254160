#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace jx::cli {

// Numbers keys 0, 1, 2, ... in order of first appearance: an open-addressing
// table whose slots hold the hash, the length and the first 16 bytes of their
// key, so that a lookup of a short key touches one slot and nothing else.
// The characters behind each key must outlive the table.
class KeyIds {
 public:
  explicit KeyIds(std::size_t expectedKeys = 1024);
  std::int32_t id(std::string_view key);
  std::int32_t size() const { return static_cast<std::int32_t>(keys_.size()); }

 private:
  struct Slot {
    std::uint64_t hash = 0;
    std::int32_t id = -1;
    std::uint32_t length = 0;
    char head[16] = {};
  };
  void grow();

  std::vector<Slot> slots_;
  std::vector<std::string_view> keys_;
  std::size_t mask_ = 0;
};

}  // namespace jx::cli
