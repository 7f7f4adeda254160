#pragma once

#include <simdjson.h>

#include <cstring>
#include <string>

#include "input_text.h"

namespace jx::cli {

// `s` as the drivers read their input: with zero padding behind it.
inline InputText paddedText(const std::string& s) {
  InputText t;
  t.capacity = s.size() + simdjson::SIMDJSON_PADDING;
  t.data.reset(new char[t.capacity]);
  std::memcpy(t.data.get(), s.data(), s.size());
  std::memset(t.data.get() + s.size(), 0, simdjson::SIMDJSON_PADDING);
  t.size = s.size();
  return t;
}

}  // namespace jx::cli
