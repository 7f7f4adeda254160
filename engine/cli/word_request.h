#pragma once

#include <simdjson.h>

#include <cstdint>
#include <string>
#include <vector>

#include "huge_pages.h"
#include "input_text.h"

namespace jx::cli {

// A word request {"a": [keys], "b": [keys]} whose keys are all strings, with
// each key as its id (ids count distinct keys in order of first appearance,
// "a" before "b").
using KeyIdList = std::vector<std::int32_t, BlockAllocator<std::int32_t>>;

struct WordRequest {
  KeyIdList a;
  KeyIdList b;
  std::int32_t keyCount = 0;
};

// Reads such a request from JSON text with padding behind it (input_text.h).
// False for anything else (malformed JSON, keys that are not strings, a side
// given twice, deeper nesting than the driver accepts): the caller then reads
// the request again with the full parser, which names the fault or writes the
// other keys.
bool readWordRequest(simdjson::ondemand::parser& parser, const InputText& text, WordRequest& out);

// The same for the usual shape only, {"a": [strings], "b": [strings]} in this
// order with nothing else, read in one pass without a parser; false for
// anything else, which readWordRequest then reads. Both number keys alike.
// From `aheadFrom` bytes on, "b" is read on a second thread while "a" is
// read; the ids are the same. Below 4 MB the thread's start and its own key
// table cost about what it saves (no gain measured at 2.6 MB).
constexpr std::size_t kWordAheadFrom = 4 << 20;
bool scanWordRequest(const InputText& text, WordRequest& out, std::size_t aheadFrom);
inline bool scanWordRequest(const InputText& text, WordRequest& out) {
  return scanWordRequest(text, out, kWordAheadFrom);
}

}  // namespace jx::cli
