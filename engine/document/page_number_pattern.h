#pragma once

#include <string_view>

namespace jx::document {

// True when the whole text reads as a page number: "7", "- 7 -", "Page 3 of 10",
// "p. iv", "Seite 2 von 9", "(12)", "3/20" and the like. Case is ignored.
bool isPageNumberText(std::string_view text);

}  // namespace jx::document
