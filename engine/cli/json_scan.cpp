#include "json_scan.h"

#include <simdjson.h>

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace jx::cli::json_scan {
namespace {

// Position of the first '"', '\\' or control character at or after `p`;
// `nonAscii` is set when a byte before it is not ASCII. The input's zero
// padding ends every search.
const char* stringStop(const char* p, bool& nonAscii) {
#if defined(__SSE2__)
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i backslash = _mm_set1_epi8('\\');
  const __m128i control = _mm_set1_epi8(0x1f);
  for (;; p += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i stop =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)),
                     _mm_cmpeq_epi8(_mm_max_epu8(v, control), control));
    const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(v));
    if (const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(stop))) {
      nonAscii |= (high & ((mask & (0u - mask)) - 1)) != 0;
      return p + __builtin_ctz(mask);
    }
    nonAscii |= high != 0;
  }
#else
  for (;; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c == '"' || c == '\\' || c < 0x20) return p;
    nonAscii |= c >= 0x80;
  }
#endif
}

// JSON text is UTF-8 throughout; outside strings a reader takes ASCII only.
bool validUtf8(const char* begin, const char* end) {
  return simdjson::validate_utf8(begin, static_cast<std::size_t>(end - begin));
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The four hex digits of a \u escape at `p`, or -1.
long hex4(const char* p, const char* end) {
  if (end - p < 4) return -1;
  long v = 0;
  for (int i = 0; i < 4; ++i) {
    const int d = hexDigit(p[i]);
    if (d < 0) return -1;
    v = v * 16 + d;
  }
  return v;
}

char* putUtf8(char* out, long cp) {
  if (cp < 0x80) {
    *out++ = static_cast<char>(cp);
  } else if (cp < 0x800) {
    *out++ = static_cast<char>(0xc0 | (cp >> 6));
    *out++ = static_cast<char>(0x80 | (cp & 0x3f));
  } else if (cp < 0x10000) {
    *out++ = static_cast<char>(0xe0 | (cp >> 12));
    *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
    *out++ = static_cast<char>(0x80 | (cp & 0x3f));
  } else {
    *out++ = static_cast<char>(0xf0 | (cp >> 18));
    *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
    *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
    *out++ = static_cast<char>(0x80 | (cp & 0x3f));
  }
  return out;
}

// The rest of a string from its first escape at `p` (`start` after the
// opening quote), unescaped into `unescaped`.
const char* readEscaped(const char* start, const char* p, const char* end, bool nonAscii,
                        Unescaped& unescaped, std::string_view& text) {
  char* const begin = unescaped.next();
  char* out = std::copy(start, p, begin);
  for (;;) {
    const char* stop = stringStop(p, nonAscii);
    if (stop >= end) return nullptr;
    out = std::copy(p, stop, out);
    p = stop;
    if (*p == '"') break;
    if (*p != '\\' || end - p < 2) return nullptr;
    const char e = p[1];
    p += 2;
    switch (e) {
      case '"':
      case '\\':
      case '/':
        *out++ = e;
        break;
      case 'b':
        *out++ = '\b';
        break;
      case 'f':
        *out++ = '\f';
        break;
      case 'n':
        *out++ = '\n';
        break;
      case 'r':
        *out++ = '\r';
        break;
      case 't':
        *out++ = '\t';
        break;
      case 'u': {
        long cp = hex4(p, end);
        if (cp < 0 || (cp >= 0xdc00 && cp <= 0xdfff)) return nullptr;
        p += 4;
        if (cp >= 0xd800 && cp <= 0xdbff) {
          if (end - p < 2 || p[0] != '\\' || p[1] != 'u') return nullptr;
          const long low = hex4(p + 2, end);
          if (low < 0xdc00 || low > 0xdfff) return nullptr;
          cp = 0x10000 + ((cp - 0xd800) << 10) + (low - 0xdc00);
          p += 6;
        }
        out = putUtf8(out, cp);
        break;
      }
      default:
        return nullptr;
    }
  }
  // Escapes are ASCII: the raw text is valid exactly when the string is.
  if (nonAscii && !validUtf8(start, p)) return nullptr;
  text = std::string_view(begin, static_cast<std::size_t>(out - begin));
  unescaped.keep(out);
  return p + 1;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

const char* digits(const char* p, const char* end) {
  while (p < end && isDigit(*p)) ++p;
  return p;
}

}  // namespace

const char* readString(const char* p, const char* end, Unescaped& unescaped,
                       std::string_view& text, bool& inInput) {
  const char* start = p + 1;
  bool nonAscii = false;
  const char* stop = stringStop(start, nonAscii);
  if (stop >= end) return nullptr;
  if (*stop == '"') {
    if (nonAscii && !validUtf8(start, stop)) return nullptr;
    text = std::string_view(start, static_cast<std::size_t>(stop - start));
    return stop + 1;
  }
  if (*stop != '\\') return nullptr;
  inInput = false;
  return readEscaped(start, stop, end, nonAscii, unescaped, text);
}

const char* readNumber(const char* p, const char* end) {
  if (p < end && *p == '-') ++p;
  if (p == end || !isDigit(*p)) return nullptr;
  p = *p == '0' ? p + 1 : digits(p, end);
  if (p < end && *p == '.') {
    const char* fraction = p + 1;
    p = digits(fraction, end);
    if (p == fraction) return nullptr;
  }
  if (p < end && (*p == 'e' || *p == 'E')) {
    ++p;
    if (p < end && (*p == '+' || *p == '-')) ++p;
    const char* exponent = p;
    p = digits(exponent, end);
    if (p == exponent) return nullptr;
  }
  return p;
}

}  // namespace jx::cli::json_scan
