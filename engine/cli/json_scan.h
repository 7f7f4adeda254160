#pragma once

#include <memory>
#include <string_view>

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

// A string whose opening quote is at `p`: sets `text` (in the input when it
// has no escape, else in `unescaped`, kept) and returns the position after
// the closing quote. `inInput` is cleared when the text is not in the input.
const char* readString(const char* p, const char* end, Unescaped& unescaped,
                       std::string_view& text, bool& inInput);

// A number at `p` as JSON writes numbers: returns its end, or nullptr.
const char* readNumber(const char* p, const char* end);

}  // namespace jx::cli::json_scan
