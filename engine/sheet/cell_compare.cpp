#include "cell_compare.h"

#include <algorithm>
#include <cstring>

#include "unicode_lower.h"

namespace jx::sheet {
namespace {

bool isTrimmed(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view trim(std::string_view s) {
  while (!s.empty() && isTrimmed(s.front())) s.remove_prefix(1);
  while (!s.empty() && isTrimmed(s.back())) s.remove_suffix(1);
  return s;
}

// Next code point of UTF-8 text; an invalid byte reads as itself (0xDC00 + byte).
char32_t nextCodePoint(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int len = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 0;
  if (len == 0 || i + len > s.size()) {
    ++i;
    return 0xDC00 + b0;
  }
  char32_t c = b0 & (0x7F >> len);
  for (int k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return 0xDC00 + b0;
    }
    c = (c << 6) | (b & 0x3F);
  }
  i += len;
  return c;
}

// Lowercased code points of a text, fed one at a time.
class LowerReader {
 public:
  explicit LowerReader(std::string_view s) : s_(s) {}
  bool done() const { return pending_ == 0 && i_ >= s_.size(); }
  char32_t next() {
    if (pending_ != 0) {
      char32_t c = pending_;
      pending_ = 0;
      return c;
    }
    char32_t c = nextCodePoint(s_, i_);
    if (c == 0x130) {  // capital I with dot above: "i" + combining dot above
      pending_ = 0x307;
      return U'i';
    }
    return lowerCodePoint(c);
  }

 private:
  std::string_view s_;
  std::size_t i_ = 0;
  char32_t pending_ = 0;
};

bool equalIgnoringCase(std::string_view x, std::string_view y) {
  LowerReader rx(x), ry(y);
  while (!rx.done() && !ry.done()) {
    if (rx.next() != ry.next()) return false;
  }
  return rx.done() && ry.done();
}

}  // namespace

bool cellsEqualIgnoring(std::string_view x, std::string_view y, const CompareOptions& options) {
  if (options.ignoreWhitespace) {
    x = trim(x);
    y = trim(y);
  }
  if (x == y) return true;
  return options.ignoreCase && equalIgnoringCase(x, y);
}

std::string updateSeparator(const Grid& a, const Grid& b) {
  // "->" with k dashes is contained in a text exactly when some ">" follows at
  // least k dashes; the separator needs one dash more than the longest run.
  std::size_t longest = 0;
  for (const Grid* g : {&a, &b}) {
    if (!g->anyTextHas('>')) continue;
    for (int r = 0; r < g->rows(); ++r) {
      for (int c = 0; c < g->width(); ++c) {
        std::string_view t = g->text(r, c);
        for (std::size_t p = t.find('>'); p != std::string_view::npos; p = t.find('>', p + 1)) {
          std::size_t run = 0;
          while (run < p && t[p - 1 - run] == '-') ++run;
          longest = std::max(longest, run);
        }
      }
    }
  }
  std::string sep(longest + 1, '-');
  sep.push_back('>');
  return sep;
}

std::string changedValue(bool present, std::string_view text) {
  if (!present) return "NULL";
  std::size_t u = 0;
  while (u < text.size() && text[u] == '_') ++u;
  if (text.substr(u) == "NULL") return "_" + std::string(text);
  return std::string(text);
}

}  // namespace jx::sheet
