#pragma once

#include <string>
#include <string_view>

namespace jx::sheet {

// Appends a JSON string literal. Invalid UTF-8 becomes U+FFFD; encoded lone
// surrogates (from "\uD800"-style input) are written back as \u escapes.
void appendJsonString(std::string& out, std::string_view text);

// The same without the quotes around it.
void appendJsonChars(std::string& out, std::string_view text);

// A small pull reader over JSON text, enough for request records.
class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : s_(text) {}

  void skipSpace();
  bool atEnd() { return skipSpace(), pos_ >= s_.size(); }
  char peek() { return skipSpace(), pos_ < s_.size() ? s_[pos_] : '\0'; }
  bool consume(char c);

  bool readString(std::string& out);
  // Like readString, but a string without escapes is returned as a view of
  // the input; otherwise it is decoded into `scratch`.
  bool readStringView(std::string_view& out, std::string& scratch);
  // Reads a number token; `text` gets its JavaScript text form.
  bool readNumber(std::string& text);
  bool readLiteral(std::string_view word);
  // Skips any value (nesting handled without recursion).
  bool skipValue();
  // JavaScript truthiness of the next value, which is consumed.
  bool readTruthy(bool& value);

  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  bool fail(std::string_view what);
  std::size_t position() const { return pos_; }
  std::size_t remaining() const { return s_.size() - pos_; }

 private:
  std::string_view s_;
  std::size_t pos_ = 0;
  std::string error_;
};

}  // namespace jx::sheet
