/*
 * Writes strings as JSON and reads JSON from a text through a cursor. The writer copies runs of
 * plain ASCII in bulk and inspects only the bytes that stop a run, so output stays valid even for
 * malformed UTF-8. The reader's methods advance the shared position pos_ and return false on
 * failure, leaving the first error in error_. Strings can be returned as views into the input when
 * they need no decoding, numbers are returned as text, and skipValue checks the syntax of whatever
 * it passes over.
 */
#include "json_text.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cell.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace jx::sheet {
namespace {

// U+00E9 takes the two-byte branch: 0xC0 | 3 and 0x80 | 0x29 give C3 A9. Surrogates are not
// rejected here, and the caller keeps the code point within 0x10FFFF.
void appendUtf8(std::string& out, unsigned cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Bytes copied as they are inside a JSON string: printable ASCII but '"' and '\\'.
constexpr auto kPlain = [] {
  std::array<bool, 256> t{};
  for (int c = 0x20; c < 0x80; ++c) t[c] = c != '"' && c != '\\';
  return t;
}();

// Bytes that can stand in a JSON string as they are.
constexpr auto kStringPlain = [] {
  std::array<bool, 256> t{};
  // Unlike kPlain this admits bytes from 0x80 on, so UTF-8 text can be returned as a view without
  // being validated.
  for (int c = 0x20; c < 0x100; ++c) t[c] = c != '"' && c != '\\';
  return t;
}();

// End of the run of kPlain bytes that starts at `i`.
std::size_t plainRunEnd(std::string_view s, std::size_t i) {
#if defined(__SSE2__)
  // A signed compare with 0x20 stops at control bytes and at bytes from 0x80 on alike.
  const __m128i space = _mm_set1_epi8(0x20);
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i backslash = _mm_set1_epi8('\\');
  // Each load needs 16 whole bytes; the table loop below finishes the tail, and does all the work
  // where SSE2 is absent.
  for (; i + 16 <= s.size(); i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i));
    const __m128i stop =
        _mm_or_si128(_mm_cmplt_epi8(v, space),
                     _mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)));
    // Bit k of the mask belongs to byte k, so the count of trailing zeros is the offset of the
    // first byte that stops the run.
    if (const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(stop))) {
      return i + static_cast<std::size_t>(__builtin_ctz(mask));
    }
  }
#endif
  while (i < s.size() && kPlain[static_cast<unsigned char>(s[i])]) ++i;
  return i;
}

// Whether the 8 bytes of `w` are all plain: none below 0x20 or from 0x80
// on, and none a quote or a backslash.
bool plainWord(std::uint64_t w) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
  const std::uint64_t quote = w ^ (kOnes * '"');
  const std::uint64_t backslash = w ^ (kOnes * '\\');
  // Each subtraction sets a byte's high bit when the byte is below 0x20, or when the XOR made it
  // zero, meaning a match. For example 0x1F - 0x20 gives 0xFF, while 'a' gives 0x41. A borrow into
  // the next byte starts only at a byte that already fails, so it can't spoil a plain word.
  const std::uint64_t stop = (w - kOnes * 0x20) | (quote - kOnes) | (backslash - kOnes);
  return (((stop & ~w) | w) & kHighs) == 0;
}

// Whether every byte of a text shorter than 16 bytes is plain (kPlain), from
// two overlapping loads straight into registers. Longer texts are searched
// sixteen bytes at a time by plainRunEnd.
bool shortPlain(std::string_view s) {
  const char* p = s.data();
  const std::size_t n = s.size();
  // For 11 bytes the loads cover 0 to 7 and 3 to 10; together they reach every byte of any length
  // from 8 to 15.
  if (n >= 8) {
    std::uint64_t head, tail;
    std::memcpy(&head, p, 8);
    std::memcpy(&tail, p + n - 8, 8);
    return plainWord(head) && plainWord(tail);
  }
  if (n >= 4) {
    std::uint32_t head, tail;
    std::memcpy(&head, p, 4);
    std::memcpy(&tail, p + n - 4, 4);
    return plainWord(head | static_cast<std::uint64_t>(tail) << 32);
  }
  if (n == 0) return true;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(p[i]); };
  // The indexes 0, n/2 and n-1 cover one to three bytes, with repeats when there are fewer than
  // three. The upper five bytes are filled with 'a', which is plain and so can't affect the
  // result.
  return plainWord(0x6161616161000000ULL | byte(0) | byte(n / 2) << 8 | byte(n - 1) << 16);
}

// The unit must fit in four hex digits: with the prefix and the terminator that takes 7 of the 8
// bytes.
void appendEscape(std::string& out, unsigned unit) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "\\u%04x", unit);
  out += buf;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

void appendJsonString(std::string& out, std::string_view s) {
  out.push_back('"');
  // Short texts skip the vector search; a short text with a byte that isn't plain takes the
  // general path as well.
  if (s.size() < 16 && shortPlain(s)) {
    out.append(s);
  } else {
    appendJsonChars(out, s);
  }
  out.push_back('"');
}

// Adds no quotes. A multi-byte sequence must lie whole within one call, because a cut one is
// replaced at the end of the text.
void appendJsonChars(std::string& out, std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    // Copy a run of plain ASCII at once.
    const std::size_t j = plainRunEnd(s, i);
    out.append(s.data() + i, j - i);
    i = j;
    if (i >= s.size()) break;
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      switch (c) {
        case '"':
          out += "\\\"";
          break;
        case '\\':
          out += "\\\\";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        case '\b':
          out += "\\b";
          break;
        case '\f':
          out += "\\f";
          break;
        default:
          appendEscape(out, c);
      }
      ++i;
      continue;
    }
    // A length of 0 marks a byte that can't start a sequence: a stray continuation byte, or C0 and
    // C1, which could only begin overlong forms.
    int len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
    if (c > 0xF4) len = 0;
    bool ok = len > 0 && i + len <= s.size();
    // The shift leaves the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three and
    // 0x07 for four.
    unsigned cp = ok ? (c & (0x7F >> len)) : 0;
    for (int k = 1; ok && k < len; ++k) {
      const auto b = static_cast<unsigned char>(s[i + k]);
      if ((b & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (b & 0x3F);
    }
    // Rejects overlong forms, such as E0 80 80, which decodes to 0, and values beyond the Unicode
    // range.
    if (ok && ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))) {
      ok = false;
    }
    if (!ok) {
      out += "\\ufffd";
      // Only the lead byte is dropped, so the bytes after it are judged afresh: C3 followed by 'a'
      // gives one replacement and then the 'a'.
      ++i;
      continue;
    }
    if (cp >= 0xD800 && cp <= 0xDFFF) {
      appendEscape(out, cp);
    } else {
      out.append(s.data() + i, len);
    }
    i += len;
  }
}

void JsonReader::skipSpace() {
  while (pos_ < s_.size() &&
         (s_[pos_] == ' ' || s_[pos_] == '\n' || s_[pos_] == '\r' || s_[pos_] == '\t')) {
    ++pos_;
  }
}

bool JsonReader::fail(std::string_view what) {
  // Keeping the first message preserves the cause when callers further up fail in turn.
  if (error_.empty()) {
    error_ = "invalid JSON: " + std::string(what) + " at offset " + std::to_string(pos_);
  }
  return false;
}

// A missing character is no error here, so callers can probe for alternatives; leading space is
// skipped either way.
bool JsonReader::consume(char c) {
  skipSpace();
  if (pos_ < s_.size() && s_[pos_] == c) {
    ++pos_;
    return true;
  }
  return false;
}

// Decodes into the caller's string, which is cleared first and may hold a partial text after a
// failure.
bool JsonReader::readString(std::string& out) {
  out.clear();
  skipSpace();
  if (pos_ >= s_.size() || s_[pos_] != '"') return fail("expected a string");
  ++pos_;
  while (true) {
    std::size_t j = pos_;
    while (j < s_.size() && s_[j] != '"' && s_[j] != '\\' &&
           static_cast<unsigned char>(s_[j]) >= 0x20) {
      ++j;
    }
    out.append(s_.data() + pos_, j - pos_);
    pos_ = j;
    if (pos_ >= s_.size()) return fail("unterminated string");
    const char c = s_[pos_];
    if (c == '"') {
      ++pos_;
      return true;
    }
    if (c != '\\') return fail("control character in string");
    if (pos_ + 1 >= s_.size()) return fail("unterminated string");
    const char e = s_[pos_ + 1];
    pos_ += 2;
    switch (e) {
      case '"':
        out.push_back('"');
        break;
      case '\\':
        out.push_back('\\');
        break;
      case '/':
        out.push_back('/');
        break;
      case 'b':
        out.push_back('\b');
        break;
      case 'f':
        out.push_back('\f');
        break;
      case 'n':
        out.push_back('\n');
        break;
      case 'r':
        out.push_back('\r');
        break;
      case 't':
        out.push_back('\t');
        break;
      case 'u': {
        auto read4 = [&](unsigned& v) {
          if (pos_ + 4 > s_.size()) return false;
          v = 0;
          for (int k = 0; k < 4; ++k) {
            int h = hexValue(s_[pos_ + k]);
            if (h < 0) return false;
            v = v * 16 + static_cast<unsigned>(h);
          }
          // The position moves only after four good digits, so a failed read consumes none of
          // them.
          pos_ += 4;
          return true;
        };
        unsigned u = 0;
        if (!read4(u)) return fail("bad \\u escape");
        if (u >= 0xD800 && u <= 0xDBFF && pos_ + 6 <= s_.size() && s_[pos_] == '\\' &&
            s_[pos_ + 1] == 'u') {
          std::size_t save = pos_;
          pos_ += 2;
          unsigned lo = 0;
          if (read4(lo) && lo >= 0xDC00 && lo <= 0xDFFF) {
            u = 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
          } else {
            // Steps back so that the next round reads the second escape on its own, and reports it
            // there if it is malformed.
            pos_ = save;
          }
        }
        appendUtf8(out, u);  // a lone surrogate keeps its 3-byte form
        break;
      }
      default:
        return fail("bad escape");
    }
  }
}

// The view refers to the input or to scratch, so it holds only while the input lives and scratch
// is unchanged.
bool JsonReader::readStringView(std::string_view& out, std::string& scratch) {
  skipSpace();
  if (pos_ < s_.size() && s_[pos_] == '"') {
    // One pass to the closing quote; escapes and control characters fall back
    // to the decoding reader.
    std::size_t j = pos_ + 1;
    while (j < s_.size() && kStringPlain[static_cast<unsigned char>(s_[j])]) ++j;
    if (j < s_.size() && s_[j] == '"') {
      out = s_.substr(pos_ + 1, j - pos_ - 1);
      pos_ = j + 1;
      return true;
    }
  }
  // The position still stands on the opening quote here, so the decoding reader starts the string
  // over and reports any error.
  if (!readString(scratch)) return false;
  out = scratch;
  return true;
}

// Checks the JSON number grammar, then takes the token unchanged where its form allows and
// otherwise hands it to numberTokenText.
bool JsonReader::readNumber(std::string& text) {
  skipSpace();
  const std::size_t start = pos_;
  auto digits = [&] {
    std::size_t n = 0;
    while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_, ++n;
    return n;
  };
  if (pos_ < s_.size() && s_[pos_] == '-') ++pos_;
  const std::size_t intStart = pos_;
  const std::size_t intDigits = digits();
  if (intDigits == 0) return fail("bad number");
  // A leading zero is allowed only alone, so 0 and 0.5 pass but 01 fails.
  if (intDigits > 1 && s_[intStart] == '0') return fail("bad number");
  bool plain = true;
  std::size_t fractionDigits = 0;
  if (pos_ < s_.size() && s_[pos_] == '.') {
    ++pos_;
    fractionDigits = digits();
    if (fractionDigits == 0) return fail("bad number");
    plain = false;
  }
  const std::size_t fractionEnd = pos_;
  if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
    ++pos_;
    if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
    if (digits() == 0) return fail("bad number");
    plain = false;
  }
  std::string_view token = s_.substr(start, pos_ - start);
  // An integer of up to 15 digits is exact in a double, so its digits already are its text.
  // Negative zero loses its sign, as it does in JavaScript.
  if (plain && intDigits <= 15) {
    text.assign(token == "-0" ? std::string_view("0") : token);
    return true;
  }
  // A decimal already written as JavaScript writes it stands as it is: no
  // exponent, no trailing zero, at most 17 significant digits, and not below
  // 1e-6 (which JavaScript writes with an exponent).
  if (fractionEnd == pos_ && fractionDigits > 0 && s_[pos_ - 1] != '0' && intDigits <= 17) {
    const bool zeroInt = intDigits == 1 && s_[intStart] == '0';
    std::size_t leadingZeros = 0;
    // The loop needs no bounds check because the last fraction digit was just found not to be
    // zero.
    if (zeroInt) {
      while (s_[intStart + 2 + leadingZeros] == '0') ++leadingZeros;
    }
    const std::size_t significant =
        zeroInt ? fractionDigits - leadingZeros : intDigits + fractionDigits;
    // For 0.0012 there are 4 fraction digits and 2 leading zeros, so 2 are significant. 0.000001
    // has five leading zeros and passes, while 0.0000001 has six and goes on to the conversion.
    if (significant <= 17 && leadingZeros < 6) {
      text.assign(token);
      return true;
    }
  }
  text = numberTokenText(token);
  return true;
}

// Looks only at the word itself; a letter right after it is left for the next read to reject.
bool JsonReader::readLiteral(std::string_view word) {
  skipSpace();
  if (s_.substr(pos_, word.size()) != word) return fail("unexpected token");
  pos_ += word.size();
  return true;
}

// Validates what it skips, and stops right after the value without consuming a following comma or
// bracket.
bool JsonReader::skipValue() {
  // Open containers are kept on an explicit stack, so deep nesting is safe.
  std::string stack;
  std::string scratch;
  while (true) {
    const char c = peek();
    bool done = true;
    if (c == '{' || c == '[') {
      ++pos_;
      // An empty container closes at once and counts as a finished value, so it never enters the
      // stack.
      if (!consume(c == '{' ? '}' : ']')) {
        stack.push_back(c);
        // An object's key and colon are read here, and again after each comma, so the top of the
        // loop always expects a value.
        if (c == '{') {
          if (!readString(scratch)) return false;
          if (!consume(':')) return fail("expected ':'");
        }
        done = false;
      }
    } else if (c == '"') {
      if (!readString(scratch)) return false;
    } else if (c == 't') {
      if (!readLiteral("true")) return false;
    } else if (c == 'f') {
      if (!readLiteral("false")) return false;
    } else if (c == 'n') {
      if (!readLiteral("null")) return false;
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      if (!readNumber(scratch)) return false;
    } else {
      return fail("unexpected character");
    }
    // One finished value can end several containers: in [[1]] the number is followed by two
    // closings before the stack is empty. A comma leads back to the top, where a bracket right
    // after it fails as an unexpected character.
    while (done) {
      if (stack.empty()) return true;
      if (consume(',')) {
        if (stack.back() == '{') {
          if (!readString(scratch)) return false;
          if (!consume(':')) return fail("expected ':'");
        }
        done = false;
      } else if (consume(stack.back() == '{' ? '}' : ']')) {
        stack.pop_back();
      } else {
        return fail("expected ',' or a closing bracket");
      }
    }
  }
}

// Follows JavaScript truthiness and consumes the whole value; the result counts only when the call
// returns true.
bool JsonReader::readTruthy(bool& value) {
  const char c = peek();
  std::string scratch;
  if (c == 't') {
    value = true;
    return readLiteral("true");
  }
  if (c == 'f') {
    value = false;
    return readLiteral("false");
  }
  if (c == 'n') {
    value = false;
    return readLiteral("null");
  }
  if (c == '"') {
    if (!readString(scratch)) return false;
    value = !scratch.empty();
    return true;
  }
  if (c == '-' || (c >= '0' && c <= '9')) {
    if (!readNumber(scratch)) return false;
    // The comparison works on readNumber's text, where -0 is already 0. Other spellings of zero,
    // such as 0.0, depend on numberTokenText returning "0".
    value = scratch != "0" && scratch != "NaN";
    return true;
  }
  // Objects and arrays are true even when empty, so their contents are only skipped.
  value = true;
  return skipValue();
}

}  // namespace jx::sheet
