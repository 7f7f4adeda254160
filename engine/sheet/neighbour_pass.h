#pragma once

#include "row_alignment.h"
#include "row_keys.h"

namespace jx::sheet {

// Pairs still unmatched rows whose full key equals that of the row next to
// an already paired row's partner: down and up from the original side, then
// down and up from the modified side.
void neighbourPass(const RowKeys& keys, RowMatch& m);

}  // namespace jx::sheet
