#pragma once

#include <simdjson.h>

#include <string>

#include "input_text.h"

namespace jx::cli {

namespace od = simdjson::ondemand;

// Reads a whole value, checking it as the full parser would: every string,
// number and literal is read, and containers nest at most kMaxJsonDepth
// levels counted from the document's root (`depth` is this value's level).
// False on anything the full parser might answer differently.
bool checkValue(od::value value, int depth);

// JavaScript truthiness of a value, which is read whole; false when it
// cannot be read.
bool readTruthy(od::value value, int depth, bool& out);

// Whether the document has been read to its end (nothing follows the root value).
inline bool atEnd(od::document& doc) {
  const char* at = nullptr;
  return doc.current_location().get(at) != simdjson::SUCCESS;
}

// Input text with its padding, for the parser.
inline simdjson::padded_string_view paddedView(const InputText& text) {
  return simdjson::padded_string_view(text.data.get(), text.size, text.capacity);
}

}  // namespace jx::cli
