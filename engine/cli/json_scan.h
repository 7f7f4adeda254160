#pragma once

#include <memory>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Pieces of a direct JSON reader for requests of a known shape, which reads
// its input in one pass without a parser. Each piece returns nullptr (or
// false) for anything the parser-based readers should judge instead:
// malformed text, control characters, unknown escapes, lone surrogates,
// invalid UTF-8. Input must have zero padding behind it (input_text.h).

namespace jx::cli::json_scan {

inline bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

inline const char* skipSpace(const char* p, const char* end) {
  while (p < end && isSpace(*p)) ++p;
  return p;
}

// Strings with escapes, unescaped one after another into room as large as
// the input (made at the first), which no string can outgrow.
class Unescaped {
 public:
  explicit Unescaped(std::size_t inputSize) : size_(inputSize) {}
  // Where the next string goes.
  char* next() {
    if (!data_) end_ = (data_ = std::make_unique<char[]>(size_ + 1)).get();
    return end_;
  }
  // Keeps the string written at next() up to `end`.
  void keep(char* end) { end_ = end; }
  // Lets the next string take all the room again.
  void clear() { end_ = data_.get(); }

 private:
  std::size_t size_;
  std::unique_ptr<char[]> data_;
  char* end_ = nullptr;
};

// Position of the first '"', '\\' or control character at or after `p`;
// `nonAscii` is set when a byte before it is not ASCII. The input's zero
// padding ends every search.
inline const char* stringStop(const char* p, bool& nonAscii) {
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

// For reading a request's two halves side by side: the opening quote of the
// field name `name` that likely follows the value starting at `from`, and
// the ':' after it, or nullptr. Two values of about the same size meet near
// the middle of what is left, so the search starts a little before it, and
// goes back to `from` when it finds nothing there. The name is recognised by
// its ':' alone, so text inside a string can pass for it: what is read from
// there counts only when the reading in order meets that very name.
const char* findFieldAhead(const char* from, const char* end, std::string_view name,
                           const char*& colon);

// JSON text is UTF-8 throughout; outside strings a reader takes ASCII only.
bool validUtf8(const char* begin, const char* end);

// The rest of a string from its first escape at `p` (`start` follows the
// opening quote): see readString.
const char* readEscaped(const char* start, const char* p, const char* end, bool nonAscii,
                        Unescaped& unescaped, std::string_view& text);

// A string whose opening quote is at `p`: sets `text` (in the input when it
// has no escape, else in `unescaped`, kept) and returns the position after
// the closing quote. `inInput` is cleared when the text is not in the input.
inline const char* readString(const char* p, const char* end, Unescaped& unescaped,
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

}  // namespace jx::cli::json_scan
