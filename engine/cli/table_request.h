#pragma once

#include <string>

#include "cell.h"
#include "diff_table.h"
#include "input_text.h"

namespace jx::cli {

// A "diff" request read straight into grids.
struct TableRequest {
  sheet::Grid original;
  sheet::Grid modified;
  sheet::DisplayFlags flags;
};

// Reads a well-formed "diff" request from JSON text with padding behind it
// (input_text.h). False for anything else: malformed JSON, another type,
// tables that are not arrays of arrays of scalars, deeper nesting than the
// driver accepts. The caller then reads the request again with the full
// parser, which names the fault.
bool readTableRequest(const InputText& text, TableRequest& out);

}  // namespace jx::cli
