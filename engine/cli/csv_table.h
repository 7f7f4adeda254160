#pragma once

#include <string>
#include <string_view>

#include "cell.h"

namespace jx::cli {

// Reads delimited text (RFC 4180 quoting: a field in double quotes may hold
// the delimiter, line breaks and "" for a quote) into a grid of text cells.
// Rows end at LF, CR LF or CR; a line break at the very end adds no row; a
// leading UTF-8 byte order mark is skipped. False with `error` set for a
// quote left open, text after a closing quote, or a NUL byte in the first
// 64 KiB (no text file).
bool readDelimited(std::string_view text, char delimiter, sheet::Grid& grid, std::string& error);

// The delimiter for a file name: ',' for .csv, '\t' for .tsv and .tab
// (any letter case); '\0' for other names.
char delimiterFor(std::string_view path);

}  // namespace jx::cli
