#pragma once

#include <string>

#include "input_text.h"

namespace jx::cli {

// `s` as the drivers read their input: with zero padding behind it.
inline InputText paddedText(const std::string& s) { return copyInput(s); }

}  // namespace jx::cli
