#pragma once

#include <string>
#include <string_view>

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

// Requests from this size on have their second table read on a second
// thread while the first is read.
constexpr std::size_t kTableAheadFrom = 1 << 20;

// The same in one pass without a parser, for the usual shape: an object
// with "type", "original", "modified" and at most "flags" (an object of
// scalars), each once. False for anything else, which readTableRequest then
// reads. Both readers give the same grids, whatever `aheadFrom` is.
bool scanTableRequest(const InputText& text, TableRequest& out, std::size_t aheadFrom);
inline bool scanTableRequest(const InputText& text, TableRequest& out) {
  return scanTableRequest(text, out, kTableAheadFrom);
}

// Adds the JSON number `token` as the text JavaScript writes for it: the
// token itself when it is `own` (numberEnd), else its value written anew.
// False when it is out of a double's range: the full parser judges it.
bool addNumber(sheet::Grid& grid, std::string_view token, bool own);

// The flag a request's "flags" field names, or nullptr for a name the
// engine does not know (its value is still read, then ignored).
bool* flagNamed(sheet::DisplayFlags& flags, std::string_view name);

// Room in a grid holding its first row for as many rows as `bytes` of
// request text could hold at that width.
void reserveRows(sheet::Grid& grid, std::size_t bytes);

}  // namespace jx::cli
