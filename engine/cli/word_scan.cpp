#include <simdjson.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <string_view>

#include "key_ids.h"
#include "word_request.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// A direct reader for the usual request, {"a": [strings], "b": [strings]} and
// nothing else: each key is found, hashed and numbered straight from the
// input, in one pass. The lookups run a few keys behind the scan, so that the
// slot a lookup needs is already on its way into the cache.

namespace jx::cli {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

const char* skipSpace(const char* p, const char* end) {
  while (p < end && isSpace(*p)) ++p;
  return p;
}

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

// JSON text is UTF-8 throughout; outside strings the scanner takes ASCII only.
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

// Keys with escapes, unescaped one after another; never longer than the input.
struct Unescaped {
  std::unique_ptr<char[]> data;
  char* end = nullptr;
};

class Scanner {
 public:
  Scanner(const InputText& text, KeyIds& ids)
      : p_(text.data.get()), end_(text.data.get() + text.size), size_(text.size), ids_(ids) {}

  // Reads `text` (a literal without escapes) after optional space.
  bool expect(std::string_view text) {
    p_ = skipSpace(p_, end_);
    if (static_cast<std::size_t>(end_ - p_) < text.size() ||
        std::string_view(p_, text.size()) != text) {
      return false;
    }
    p_ += text.size();
    return true;
  }

  bool atEnd() { return skipSpace(p_, end_) == end_; }

  // An array of strings, numbered into `out`.
  bool readKeys(std::vector<std::int32_t>& out) {
    if (!expect("[")) return false;
    // Each key takes at least three bytes ("",): room for as many as the
    // rest of the input could hold, in pages touched only as they fill.
    try {
      out.reserve(static_cast<std::size_t>(end_ - p_) / 3);
    } catch (const std::bad_alloc&) {
      // Grown as it goes instead.
    }
    p_ = skipSpace(p_, end_);
    if (p_ < end_ && *p_ == ']') return ++p_, true;
    pending_ = 0;
    for (;;) {
      if (p_ == end_ || *p_ != '"') return false;
      __builtin_prefetch(p_ + 1024);  // the input a few dozen keys on
      std::string_view key;
      bool padded = true;
      if (!readString(key, padded)) return false;
      queue(padded ? KeyIds::probePadded(key) : KeyIds::probe(key), out);
      // The usual separator is a bare comma.
      if (*p_ != ',') p_ = skipSpace(p_, end_);
      if (p_ == end_) return false;
      if (*p_ == ']') break;
      if (*p_ != ',') return false;
      p_ = skipSpace(p_ + 1, end_);
    }
    ++p_;
    for (unsigned i = 0; i < pending_; ++i) out.push_back(ids_.id(ring_[(next_ + i) % kAhead]));
    pending_ = 0;
    return out.size() <= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
  }

 private:
  static constexpr unsigned kAhead = 16;

  void queue(const KeyIds::Probe& probe, std::vector<std::int32_t>& out) {
    ids_.prefetch(probe);
    const unsigned slot = (next_ + pending_) % kAhead;
    if (pending_ == kAhead) {
      out.push_back(ids_.id(ring_[next_]));
      next_ = (next_ + 1) % kAhead;
    } else {
      ++pending_;
    }
    ring_[slot] = probe;
  }

  // A string whose opening quote is at p_; false for anything the full
  // readers should judge (control characters, unknown escapes, lone
  // surrogates). `padded` tells whether the key lies in the padded input.
  bool readString(std::string_view& key, bool& padded) {
    const char* start = p_ + 1;
    bool nonAscii = false;
    const char* stop = stringStop(start, nonAscii);
    if (stop >= end_) return false;
    if (*stop == '"') {
      if (nonAscii && !validUtf8(start, stop)) return false;
      key = std::string_view(start, static_cast<std::size_t>(stop - start));
      p_ = stop + 1;
      return true;
    }
    if (*stop != '\\') return false;
    padded = false;
    return readEscaped(start, stop, nonAscii, key);
  }

  bool readEscaped(const char* start, const char* p, bool nonAscii, std::string_view& key) {
    if (!unescaped_.data) {
      unescaped_.data.reset(new char[size_ + 1]);
      unescaped_.end = unescaped_.data.get();
    }
    char* out = unescaped_.end;
    const char* begin = out;
    out = std::copy(start, p, out);
    for (;;) {
      const char* stop = stringStop(p, nonAscii);
      if (stop >= end_) return false;
      out = std::copy(p, stop, out);
      p = stop;
      if (*p == '"') break;
      if (*p != '\\' || end_ - p < 2) return false;
      const char e = p[1];
      p += 2;
      switch (e) {
        case '"':
          *out++ = '"';
          break;
        case '\\':
          *out++ = '\\';
          break;
        case '/':
          *out++ = '/';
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
          long cp = hex4(p, end_);
          if (cp < 0 || (cp >= 0xdc00 && cp <= 0xdfff)) return false;
          p += 4;
          if (cp >= 0xd800 && cp <= 0xdbff) {
            if (end_ - p < 2 || p[0] != '\\' || p[1] != 'u') return false;
            const long low = hex4(p + 2, end_);
            if (low < 0xdc00 || low > 0xdfff) return false;
            cp = 0x10000 + ((cp - 0xd800) << 10) + (low - 0xdc00);
            p += 6;
          }
          out = putUtf8(out, cp);
          break;
        }
        default:
          return false;
      }
    }
    // Escapes are ASCII: the raw text is valid exactly when the key is.
    if (nonAscii && !validUtf8(start, p)) return false;
    key = std::string_view(begin, static_cast<std::size_t>(out - begin));
    unescaped_.end = out;
    p_ = p + 1;
    return true;
  }

  const char* p_;
  const char* end_;
  std::size_t size_;
  KeyIds& ids_;
  Unescaped unescaped_;
  KeyIds::Probe ring_[kAhead];
  unsigned next_ = 0;
  unsigned pending_ = 0;
};

}  // namespace

bool scanWordRequest(const InputText& text, WordRequest& out) {
  // A text's vocabulary grows about with the square root of its length
  // (Heaps' law): the table starts near its final size.
  KeyIds ids(static_cast<std::size_t>(8 * std::sqrt(static_cast<double>(text.size))));
  Scanner scan(text, ids);
  out.a.clear();
  out.b.clear();
  if (!scan.expect("{") || !scan.expect("\"a\"") || !scan.expect(":") || !scan.readKeys(out.a) ||
      !scan.expect(",") || !scan.expect("\"b\"") || !scan.expect(":") || !scan.readKeys(out.b) ||
      !scan.expect("}") || !scan.atEnd()) {
    return false;
  }
  out.keyCount = ids.size();
  return true;
}

}  // namespace jx::cli
