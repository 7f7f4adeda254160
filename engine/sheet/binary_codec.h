#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "table_worker.h"

namespace jx::sheet {

// The reply record in a compact binary form for the WebAssembly boundary
// (integers little-endian). An error: u8 0 and a u32-length-prefixed UTF-8
// message. A result: u8 1, the 13 summary counts (i32, in the order of
// Summary), the row count (u32), each row's cell count (u32), then one u32
// per cell naming its text: a cell of the original or modified table
// (kFromOriginal / kFromModified ORed with the cell's row-major index in that
// table, the first row's length being the width), or a text made here (its
// index in the made texts times two, plus kChangedText for a changed cell).
// Then the made texts, each once however many cells show it: their count
// (u32), each one's length in UTF-16 code units (u32), and all of them as one
// u32-length-prefixed UTF-8 text. Unchanged cells thus come back as the
// caller's own values, and only labels and changed cells are decoded.
//
// What the caller needs to draw any row as HTML follows, instead of the HTML
// itself: one RowStyle byte per row; the widest row's cell count w (u32) and
// w CellStyle bytes for each position's unchanged cells, then w for its
// changed cells; and the changed cells' HTML (escaped, spaces on one side
// only marked), in cell order, written as the made texts are.
std::string binaryReply(const TableReply& reply);

// Added to a made text's source word when the cell is a changed one.
inline constexpr std::uint32_t kChangedText = 1;

}  // namespace jx::sheet
