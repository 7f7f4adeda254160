#pragma once

#include <string>
#include <string_view>

namespace jx::document {

// Lower case for ASCII and the Latin-1, Greek and Cyrillic capitals; other
// characters are kept.
std::string lowerCase(std::string_view text);

// Every run of ASCII digits replaced by one "#".
std::string digitsAsHash(std::string_view text);

// Number of Unicode code points (invalid bytes count one each).
size_t codePointCount(std::string_view text);

// The text cut to its first 89 code points and "…" when longer than 90.
std::string clipText(std::string_view text);

// The text without leading and trailing ASCII white space.
std::string_view trimmed(std::string_view text);

}  // namespace jx::document
