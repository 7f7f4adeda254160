#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "table_worker.h"

namespace jx::sheet {

// A "diff" request in packed form, as the view writes it straight from its
// tables (integers little-endian):
//   u32 magic kPackedMagic, u32 flag bits (kFlag*),
//   for each table (original, then modified): u32 rows, cells, textBytes,
//   ascii (1 when every text byte is one UTF-16 unit);
//   then for each table, starting at a multiple of 8: i32 cell count of each
//   row; i32 code of each cell (>= 0: a text of that many UTF-16 units, taken
//   next from the text; -1 missing; -3 true; -4 false); the UTF-8 text of all
//   text cells, one after another (numbers as JavaScript writes them).
inline constexpr std::uint32_t kPackedMagic = 0x314B504A;  // "JPK1"
inline constexpr std::uint32_t kFlagShowHeaders = 1;
inline constexpr std::uint32_t kFlagIgnoreCase = 2;
inline constexpr std::uint32_t kFlagIgnoreWhitespace = 4;
inline constexpr std::uint32_t kFlagShowUnchangedRows = 8;
inline constexpr std::uint32_t kFlagShowUnchangedColumns = 16;

inline constexpr std::string_view kPackedMismatch = "packed cell texts do not match their lengths";

// Reads a packed request; false with `error` set when it is malformed. A
// table whose rows all have the first row's length keeps its texts and codes
// where they are: the codes are rewritten as the grid's cell ends, and
// `owner` keeps both alive. Other tables are copied.
bool readPackedRequest(std::shared_ptr<char[]> owner, std::size_t size, ParsedRequest& out,
                       std::string& error);
// The same for a copy of `bytes`.
bool readPackedRequest(std::string_view bytes, ParsedRequest& out, std::string& error);

}  // namespace jx::sheet
