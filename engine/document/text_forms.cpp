/*
 * Provides small text transformations that work directly on UTF-8 bytes, without a locale.
 * Characters are told apart by their lead and continuation bytes, so cutting and counting respect
 * character borders. Lower-casing decodes sequences of up to two bytes, which is enough for the
 * alphabets it covers, and copies everything else.
 */
#include "text_forms.h"

#include <cstdint>

namespace jx::document {
namespace {

// Continuation bytes have the top bits 10.
bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

void appendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The capitals lie at a fixed distance from their small letters: 32 in most blocks, 80 for 0x400
// to 0x40F. The multiplication sign 0xD7 and the unassigned 0x3A2 sit inside the ranges and are
// left out.
uint32_t lowerCodePoint(uint32_t cp) {
  if (cp >= 'A' && cp <= 'Z') return cp + 32;
  if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 32;
  if (cp >= 0x391 && cp <= 0x3AB && cp != 0x3A2) return cp + 32;
  if (cp >= 0x410 && cp <= 0x42F) return cp + 32;
  if (cp >= 0x400 && cp <= 0x40F) return cp + 80;
  return cp;
}

}  // namespace

std::string lowerCase(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out += static_cast<char>(lowerCodePoint(c));
      ++i;
    } else if ((c & 0xE0) == 0xC0 && i + 1 < text.size() &&
               isContinuation(static_cast<unsigned char>(text[i + 1]))) {
      // For example C3 89 gives (3 << 6) | 9 = 0xC9, which is lowered to 0xE9 and written as C3
      // A9.
      const uint32_t cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
      appendUtf8(out, cp >= 0x80 ? lowerCodePoint(cp) : cp);
      i += 2;
    } else {
      // Longer sequences and broken ones pass through byte by byte.
      out += text[i];
      ++i;
    }
  }
  return out;
}

std::string digitsAsHash(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool inDigits = false;
  for (char c : text) {
    const bool digit = c >= '0' && c <= '9';
    if (!digit)
      out += c;
    else if (!inDigits)
      out += '#';
    // Remembering the previous character lets the first digit of a run write "#" and the rest
    // write nothing, so 7 and 2024 look the same.
    inDigits = digit;
  }
  return out;
}

size_t codePointCount(std::string_view text) {
  size_t n = 0;
  for (char c : text) {
    if (!isContinuation(static_cast<unsigned char>(c))) ++n;
  }
  return n;
}

std::string clipText(std::string_view text) {
  if (codePointCount(text) <= 90) return std::string(text);
  size_t points = 0;
  size_t end = 0;
  for (; end < text.size(); ++end) {
    if (!isContinuation(static_cast<unsigned char>(text[end]))) {
      // The loop stops at the first byte of the 90th character, so the continuation bytes of the
      // 89th are still included. With the ellipsis the result has 90 characters.
      if (points == 89) break;
      ++points;
    }
  }
  return std::string(text.substr(0, end)) + "\xE2\x80\xA6";
}

// The result is a view into the caller's text and must not outlive it; a text of white space alone
// gives an empty view.
std::string_view trimmed(std::string_view text) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace jx::document
