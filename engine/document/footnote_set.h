#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records.h"

namespace jx::document {

// Footnote blocks at the foot of pages: small lines starting with a label
// ("1", "[2]", "*", "a)") that some line above on the page refers to with a
// reference mark, and their continuation at the foot of the next page.
// `headerFooter` is the header/footer set of the same tokens; lines made only
// of its tokens are left out. One flag per token.
std::vector<uint8_t> footnoteSet(std::span<const WordToken> tokens,
                                 std::span<const uint8_t> headerFooter);

// Body text height: the token height (to 1/2000 of the page) carrying the
// most characters of non-superscript tokens; 0 when there are none.
double bodyHeight(std::span<const WordToken> tokens);

// The core of a footnote label ("[12]." -> "12"), or empty when `text` is not one.
std::string footnoteLabel(std::string_view text);

}  // namespace jx::document
