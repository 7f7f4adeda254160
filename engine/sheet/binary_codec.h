#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "table_worker.h"

namespace jx::sheet {

// The reply record in a compact binary form for the WebAssembly boundary
// (integers little-endian): u8 0 and a u32-length-prefixed UTF-8 message for
// an error; u8 1 for a result, then the 13 summary counts (i32, in the order
// of Summary), the row count (u32), each row's cell count (u32), each cell's
// length in UTF-16 code units (u32), and all cell texts as one
// u32-length-prefixed UTF-8 text. The HTML is not part of it: the caller hands
// over reply.html as it stands, so the largest text is never copied. Decoding
// takes two text decodes and slicing instead of parsing JSON.
std::string binaryReply(const TableReply& reply);

}  // namespace jx::sheet
