/*
 * Turns an encoded file name from a header value into one to suggest for saving, and finds the
 * extension of a name. suggested_file_name undoes the percent encoding, has utf8_error check the
 * bytes, keeps the last path component and then removes hidden characters, outer blanks and
 * leading dots. The check must come before the removal and the trim, because both rest on
 * decode_at, which reads following bytes without testing them. Failures come back as text in an
 * Outcome.
 */
#include "files/file_name.h"

#include <cstdint>

namespace juxtra::files {

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool is_continuation(uint8_t b) { return (b & 0xC0) == 0x80; }

// Unicode White_Space characters, as code points.
bool is_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// Decodes the code point starting at s[i] of valid UTF-8 and its length.
char32_t decode_at(std::string_view s, size_t i, size_t* len) {
  // Needs i at a lead byte. For E2 82 AC, n is 3, the mask 0x7F >> 3 keeps 2 from E2, and the two
  // six-bit steps give 0x82 and then 0x20AC.
  const uint8_t b = static_cast<uint8_t>(s[i]);
  if (b < 0x80) {
    *len = 1;
    return b;
  }
  size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
  char32_t c = b & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<uint8_t>(s[i + k]) & 0x3F);
  *len = n;
  return c;
}

// Characters that hide or reorder what a name shows: C0/C1 controls, DEL, and the
// directional marks, embeddings, overrides and isolates.
bool is_hidden(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

std::string without_hidden(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    size_t len;
    const char32_t c = decode_at(s, i, &len);
    if (!is_hidden(c)) out.append(s.substr(i, len));
    i += len;
  }
  return out;
}

std::string trim_unicode(std::string_view s) {
  size_t begin = 0;
  while (begin < s.size()) {
    size_t len;
    if (!is_space(decode_at(s, begin, &len))) break;
    begin += len;
  }
  // end moves past each non-blank character, so inner blanks stay and trailing ones fall off: " a
  // b " gives begin 1 and end 4. A blank-only string yields an empty result.
  size_t end = begin;
  for (size_t i = begin; i < s.size();) {
    size_t len;
    const char32_t c = decode_at(s, i, &len);
    i += len;
    if (!is_space(c)) end = i;
  }
  return std::string(s.substr(begin, end - begin));
}

}  // namespace

// The length in the text counts the bytes that were still well formed: E2 82 41 gives 2 bytes from
// index 0, whereas input ending after E2 82 is reported as incomplete.
std::string utf8_error(std::string_view s) {
  const auto invalid = [](size_t len, size_t at) {
    return "invalid utf-8 sequence of " + std::to_string(len) + " bytes from index " +
           std::to_string(at);
  };
  const auto incomplete = [](size_t at) {
    return "incomplete utf-8 byte sequence from index " + std::to_string(at);
  };
  size_t i = 0;
  while (i < s.size()) {
    const uint8_t first = static_cast<uint8_t>(s[i]);
    if (first < 0x80) {
      ++i;
      continue;
    }
    const size_t width = (first >= 0xC2 && first <= 0xDF)   ? 2
                         : (first >= 0xE0 && first <= 0xEF) ? 3
                         : (first >= 0xF0 && first <= 0xF4) ? 4
                                                            : 0;
    if (width == 0) return invalid(1, i);
    auto byte = [&](size_t k) -> int {
      return i + k < s.size() ? static_cast<uint8_t>(s[i + k]) : -1;
    };
    const int second = byte(1);
    if (second < 0) return incomplete(i);
    bool second_ok;
    if (width == 2) {
      second_ok = is_continuation(second);
    } else if (width == 3) {
      // The second byte decides what the lead byte leaves open: E0 followed by less than A0 would
      // be overlong, ED followed by more than 9F a surrogate.
      second_ok = (first == 0xE0 && second >= 0xA0 && second <= 0xBF) ||
                  (first >= 0xE1 && first <= 0xEC && is_continuation(second)) ||
                  (first == 0xED && second >= 0x80 && second <= 0x9F) ||
                  (first >= 0xEE && is_continuation(second));
    } else {
      // F0 followed by less than 90 would be overlong, F4 followed by more than 8F beyond
      // U+10FFFF. Later bytes then need only be continuations.
      second_ok = (first == 0xF0 && second >= 0x90 && second <= 0xBF) ||
                  (first >= 0xF1 && first <= 0xF3 && is_continuation(second)) ||
                  (first == 0xF4 && second >= 0x80 && second <= 0x8F);
    }
    if (!second_ok) return invalid(1, i);
    for (size_t k = 2; k < width; ++k) {
      const int b = byte(k);
      if (b < 0) return incomplete(i);
      if (!is_continuation(b)) return invalid(k, i);
    }
    i += width;
  }
  return "";
}

Outcome<std::string> suggested_file_name(const std::optional<std::string>& header) {
  using R = Outcome<std::string>;
  if (!header) return R::fail("missing x-file-name header");
  for (unsigned char c : *header) {
    if (!((c >= 0x20 && c <= 0x7E) || c == '\t')) return R::fail("missing x-file-name header");
  }
  const std::string& v = *header;
  std::string decoded;
  decoded.reserve(v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    // A percent sign with fewer than two characters after it stays literal, as in "a%4"; otherwise
    // anything but two hex digits fails the whole name.
    if (v[i] == '%' && i + 2 < v.size()) {
      const int hi = hex_digit(v[i + 1]);
      const int lo = hex_digit(v[i + 2]);
      if (hi < 0 || lo < 0) return R::fail("invalid digit found in string");
      decoded += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      decoded += v[i];
    }
  }
  if (std::string err = utf8_error(decoded); !err.empty()) return R::fail(err);
  // Splitting after the decoding makes an encoded separator count too: "..%2Fa.txt" becomes
  // "a.txt".
  const size_t sep = decoded.find_last_of("/\\");
  // Hidden characters go before the dots, so one placed ahead of a dot cannot shield it, and a new
  // trim follows each removed dot: ". .a" ends as "a".
  const std::string last = sep == std::string::npos ? decoded : decoded.substr(sep + 1);
  // A suggested name never names a hidden file and shows its real extension.
  std::string name = trim_unicode(without_hidden(last));
  while (!name.empty() && name.front() == '.') name = trim_unicode(name.substr(1));
  if (name.empty()) name = "download";
  return R::ok(name);
}

std::optional<std::string> extension_of(std::string_view name) {
  // The last dot of ".." is at index 1, so the dot == 0 test would miss it. "a." gives an empty
  // extension, ".bashrc" gives none.
  if (name == "..") return std::nullopt;
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  return std::string(name.substr(dot + 1));
}

}  // namespace juxtra::files
