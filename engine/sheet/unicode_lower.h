#pragma once

namespace jx::sheet {
// Simple lowercase mapping of one code point (U+0130 is handled by the caller).
char32_t lowerCodePoint(char32_t c);
}  // namespace jx::sheet
