#pragma once

#include <charconv>
#include <cstddef>
#include <string_view>
#include <system_error>

namespace jx::cli {

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The end of the JSON number at `p`, or nullptr when none starts there.
// `own` tells whether it is already written the way JavaScript writes its
// value: no exponent, no needless zeros, at most 15 significant digits (so
// no shorter text reads back as the same double) and at least 1e-6 in size.
inline const char* numberEnd(const char* p, const char* end, bool& own) {
  const bool negative = p < end && *p == '-';
  if (negative) ++p;
  if (p == end || !isDigit(*p)) return nullptr;
  const char* whole = p;
  const bool zeroWhole = *p == '0';
  if (zeroWhole) {
    ++p;
  } else {
    while (p < end && isDigit(*p)) ++p;
  }
  std::size_t significant = zeroWhole ? 0 : static_cast<std::size_t>(p - whole);
  own = true;
  if (p < end && *p == '.') {
    const char* fraction = ++p;
    if (zeroWhole) {
      while (p < end && *p == '0') ++p;
      if (p - fraction >= 6) own = false;  // below 1e-6
    }
    const char* digits = p;
    while (p < end && isDigit(*p)) ++p;
    if (p == fraction) return nullptr;
    if (p[-1] == '0') own = false;
    significant += static_cast<std::size_t>(p - digits);
  } else if (zeroWhole && negative) {
    own = false;  // "-0" reads as 0
  }
  if (p < end && (*p == 'e' || *p == 'E')) {
    own = false;
    ++p;
    if (p < end && (*p == '+' || *p == '-')) ++p;
    const char* exponent = p;
    while (p < end && isDigit(*p)) ++p;
    if (p == exponent) return nullptr;
  }
  if (significant > 15) own = false;
  return p;
}

// The value of the JSON number `token`, correctly rounded; false when it is
// out of a double's range. (simdjson 3.0 misreads some tokens of 20 or more
// digits, such as 0.1234567890123456789012, so its value is not used.)
inline bool numberValue(std::string_view token, double& value) {
  const char* end = token.data() + token.size();
  const auto [stop, error] = std::from_chars(token.data(), end, value);
  return error == std::errc() && stop == end;
}

// The JSON number that `text` holds (space may follow it) as `token`, with
// numberEnd's `own`; false when `text` holds anything else.
inline bool readNumberToken(std::string_view text, std::string_view& token, bool& own) {
  const char* end = text.data() + text.size();
  const char* stop = numberEnd(text.data(), end, own);
  if (stop == nullptr) return false;
  for (const char* p = stop; p < end; ++p) {
    if (*p != ' ' && *p != '\t' && *p != '\n' && *p != '\r') return false;
  }
  token = std::string_view(text.data(), static_cast<std::size_t>(stop - text.data()));
  return true;
}

}  // namespace jx::cli
