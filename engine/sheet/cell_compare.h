#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "cell.h"

namespace jx::sheet {

struct CompareOptions {
  bool ignoreCase = false;
  bool ignoreWhitespace = false;
};

// Byte equality of two texts; short ones (most cells) with a few fixed-size
// loads instead of a library call.
inline bool sameText(std::string_view x, std::string_view y) {
  const std::size_t n = x.size();
  if (n != y.size()) return false;
  const char* p = x.data();
  const char* q = y.data();
  const auto same = [&](std::size_t at, auto width) {
    decltype(width) u, v;
    std::memcpy(&u, p + at, sizeof u);
    std::memcpy(&v, q + at, sizeof v);
    return u == v;
  };
  if (n > 16) return std::memcmp(p, q, n) == 0;
  if (n >= 8) return same(0, std::uint64_t{}) && same(n - 8, std::uint64_t{});
  if (n >= 4) return same(0, std::uint32_t{}) && same(n - 4, std::uint32_t{});
  return n == 0 || (p[0] == q[0] && p[n / 2] == q[n / 2] && p[n - 1] == q[n - 1]);
}

// Equality of two cell texts under ignore case or ignore white space.
bool cellsEqualIgnoring(std::string_view x, std::string_view y, const CompareOptions& options);

// Equality of two cell texts: with ignoreWhitespace both are trimmed of
// spaces and U+0009..U+000D at the ends; with ignoreCase both are lowercased.
inline bool cellsEqual(std::string_view x, std::string_view y, const CompareOptions& options) {
  if (sameText(x, y)) return true;
  return (options.ignoreCase || options.ignoreWhitespace) && cellsEqualIgnoring(x, y, options);
}

// The update separator: "->", with one more "-" in front while any cell of
// either table contains it.
std::string updateSeparator(const Grid& a, const Grid& b);

// A value as written in a changed cell: "NULL" for a missing cell, and one
// more "_" in front of a text made of "_"s followed by "NULL".
std::string changedValue(bool present, std::string_view text);

}  // namespace jx::sheet
