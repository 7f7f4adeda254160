#pragma once

#include <string>
#include <string_view>

#include "cell.h"

namespace jx::sheet {

struct CompareOptions {
  bool ignoreCase = false;
  bool ignoreWhitespace = false;
};

// Equality of two cell texts: with ignoreWhitespace both are trimmed of
// spaces and U+0009..U+000D at the ends; with ignoreCase both are lowercased.
bool cellsEqual(std::string_view x, std::string_view y, const CompareOptions& options);

// The update separator: "->", with one more "-" in front while any cell of
// either table contains it.
std::string updateSeparator(const Grid& a, const Grid& b);

// A value as written in a changed cell: "NULL" for a missing cell, and one
// more "_" in front of a text made of "_"s followed by "NULL".
std::string changedValue(bool present, std::string_view text);

}  // namespace jx::sheet
