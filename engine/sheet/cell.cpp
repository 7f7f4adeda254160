/*
 * Writes cell values as the text JavaScript would show, and builds, copies and moves the grid that
 * keeps a table's texts in one block of bytes. A double passes through shortest digits,
 * splitScientific and formatDigits, while a JSON number token of up to 17 digits goes straight to
 * formatDigits. A grid is filled by beginRow, then addText or addMissing per cell, then endRow.
 * Its base_ and ends_ are plain pointers into owned or borrowed storage, so code that replaces
 * that storage must aim them again.
 */
#include "cell.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

namespace jx::sheet {

namespace {

// JavaScript's number formatting of value = 0.digits x 10^n (digits has no
// leading or trailing zeros, at most 17 of them, and |n| < 400) into `out`
// (kNumberTextRoom bytes); returns the length.
std::size_t formatDigits(bool negative, std::string_view digits, int n, char* out) {
  char* p = out;
  if (negative) *p++ = '-';
  const int k = static_cast<int>(digits.size());
  const auto put = [&](std::string_view part) { p = std::copy(part.begin(), part.end(), p); };
  // Whole numbers: "12" with n = 4 gives "1200". The limit of 21 is where JavaScript turns to
  // exponents, so 1e20 (n = 21) is written out and 1e21 (n = 22) is not.
  if (k <= n && n <= 21) {
    put(digits);
    p = std::fill_n(p, n - k, '0');
  } else if (0 < n && n <= 21) {
    put(digits.substr(0, static_cast<std::size_t>(n)));
    *p++ = '.';
    put(digits.substr(static_cast<std::size_t>(n)));
  } else if (-6 < n && n <= 0) {
    // Small fractions: "123" with n = -5 gives "0.00000123". At n = -6 the exponent form takes
    // over, so "15" gives "1.5e-7".
    put("0.");
    p = std::fill_n(p, -n, '0');
    put(digits);
  } else {
    *p++ = digits[0];
    if (k > 1) {
      *p++ = '.';
      put(digits.substr(1));
    }
    *p++ = 'e';
    *p++ = n - 1 >= 0 ? '+' : '-';
    p = std::to_chars(p, out + kNumberTextRoom, std::abs(n - 1)).ptr;
  }
  return static_cast<std::size_t>(p - out);
}

// Sign, digits (trailing zeros dropped, in `digits`) and exponent of
// "%.*e" output; returns the number of digits.
std::size_t splitScientific(const char* buf, bool& negative, char* digits, int& n) {
  const char* p = buf;
  negative = *p == '-';
  if (negative) ++p;
  std::size_t count = 0;
  while (*p && *p != 'e') {
    if (*p != '.') digits[count++] = *p;
    ++p;
  }
  // The point moves from after the first digit to before it, hence the plus one: "1.5e-07" becomes
  // digits "15" with n = -6.
  n = std::atoi(p + 1) + 1;
  while (count > 1 && digits[count - 1] == '0') --count;
  return count;
}

}  // namespace

// Writes no terminating zero byte; callers must use the returned length.
std::size_t writeNumberText(double value, char* out) {
  const auto put = [out](std::string_view text) {
    std::copy(text.begin(), text.end(), out);
    return text.size();
  };
  if (std::isnan(value)) return put("NaN");
  if (std::isinf(value)) return put(value > 0 ? "Infinity" : "-Infinity");
  // Negative zero also compares equal to 0 and loses its sign, as in JavaScript.
  if (value == 0) return put("0");
  // The shortest digits that read back as the value, the closest of them
  // when there are several: the digits JavaScript writes.
  char buf[40];
#if defined(__cpp_lib_to_chars)
  // to_chars adds no terminator, so one byte is held back for the zero that splitScientific and
  // atoi stop at.
  const auto written =
      std::to_chars(buf, buf + sizeof buf - 1, value, std::chars_format::scientific);
  *written.ptr = '\0';
#else
  // Without floating-point to_chars: 15 significant digits give the shortest
  // form when they read back (trailing zeros dropped), else 16 or 17;
  // subnormal numbers carry fewer digits, so their search starts at one.
  const int from = std::fabs(value) < 2.2250738585072014e-308 ? 1 : 15;
  // 0.1 reads back at 15 digits, 0.1 + 0.2 only at 17. Seventeen digits identify any double, so
  // buf holds a usable form when the loop ends.
  for (int precision = from; precision <= 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, value);
    if (std::strtod(buf, nullptr) == value) break;
  }
#endif
  bool negative = false;
  char digits[40];
  int n = 0;
  const std::size_t count = splitScientific(buf, negative, digits, n);
  return formatDigits(negative, std::string_view(digits, count), n, out);
}

bool containsByte(const char* p, std::size_t n, char c) {
#if defined(__wasm_simd128__)
  const v128_t wanted = wasm_i8x16_splat(c);
  std::size_t i = 0;
  // Four compares are merged into one test per 64 bytes; the loops below take the remainder, so no
  // load reaches past n.
  for (; i + 64 <= n; i += 64) {
    const v128_t x = wasm_v128_or(wasm_i8x16_eq(wasm_v128_load(p + i), wanted),
                                  wasm_i8x16_eq(wasm_v128_load(p + i + 16), wanted));
    const v128_t y = wasm_v128_or(wasm_i8x16_eq(wasm_v128_load(p + i + 32), wanted),
                                  wasm_i8x16_eq(wasm_v128_load(p + i + 48), wanted));
    if (wasm_v128_any_true(wasm_v128_or(x, y))) return true;
  }
  for (; i + 16 <= n; i += 16) {
    if (wasm_v128_any_true(wasm_i8x16_eq(wasm_v128_load(p + i), wanted))) return true;
  }
  for (; i < n; ++i) {
    if (p[i] == c) return true;
  }
  return false;
#else
  // The length test keeps a null pointer of an empty text away from memchr.
  return n > 0 && std::memchr(p, c, n) != nullptr;
#endif
}

bool sameBytes(const char* p, const char* q, std::size_t n) {
#if defined(__wasm_simd128__)
  std::size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    if (!wasm_i8x16_all_true(wasm_i8x16_eq(wasm_v128_load(p + i), wasm_v128_load(q + i)))) {
      return false;
    }
  }
  for (; i < n; ++i) {
    if (p[i] != q[i]) return false;
  }
  return true;
#else
  return n == 0 || std::memcmp(p, q, n) == 0;
#endif
}

std::string numberText(double value) {
  char out[kNumberTextRoom];
  return std::string(out, writeNumberText(value, out));
}

// Works on the token's characters: "0.0025" collects "00025" with pointPos 1, drops three leading
// zeros, and gets nl = 1 - 3 = -2, which is 0.25 x 10^-2.
std::string numberTokenText(std::string_view token) {
  // Sign, significant digits and decimal exponent of a JSON number token.
  bool negative = !token.empty() && token[0] == '-';
  std::size_t i = negative ? 1 : 0;
  std::string digits;
  int pointPos = 0;  // digits before the decimal point
  bool seenPoint = false;
  for (; i < token.size() && token[i] != 'e' && token[i] != 'E'; ++i) {
    if (token[i] == '.') {
      seenPoint = true;
      continue;
    }
    digits.push_back(token[i]);
    if (!seenPoint) ++pointPos;
  }
  long exp10 = 0;
  if (i < token.size()) {
    exp10 = std::strtol(std::string(token.substr(i + 1)).c_str(), nullptr, 10);
    // strtol saturates on huge exponents; the clamp keeps the sum for nl from overflowing.
    if (exp10 > 100000) exp10 = 100000;
    if (exp10 < -100000) exp10 = -100000;
  }
  std::size_t lead = 0;
  while (lead < digits.size() && digits[lead] == '0') ++lead;
  // Zero in any spelling, "-0.0" included, ends here, so digits is not empty when back() is called
  // below.
  if (lead == digits.size()) return "0";
  digits.erase(0, lead);
  while (digits.back() == '0') digits.pop_back();
  const long nl = pointPos - static_cast<long>(lead) + exp10;
  if (digits.size() <= 17 && nl > -300 && nl < 300) {
    // JavaScript writes every number in its shortest form, so requests from
    // the view never carry a longer spelling: up to 17 digits stand as written.
    char out[kNumberTextRoom];
    return std::string(out, formatDigits(negative, digits, static_cast<int>(nl), out));
  }
  // Long or extreme tokens take the value of the nearest double: "0.1000000000000000055" gives
  // "0.1", and "1e400" gives "Infinity".
  const double value = std::strtod(std::string(token).c_str(), nullptr);
  return numberText(value);
}

std::string cellText(const Cell& cell) {
  if (const auto* s = std::get_if<std::string>(&cell)) return *s;
  if (const auto* d = std::get_if<double>(&cell)) return numberText(*d);
  if (const auto* b = std::get_if<bool>(&cell)) return *b ? "true" : "false";
  return {};
}

void Grid::reserve(std::size_t cells, std::size_t bytes) {
  // One entry more than the cells, for the leading 0. Reserving may move the vector, so ends_ is
  // set again.
  ownEnds_.reserve(cells + 1);
  ends_ = ownEnds_.data();
  if (bytes > arenaCapacity_) growArena(bytes - arenaSize_);
}

// Makes room for `needed` more bytes but leaves arenaSize_ to the caller. With 60 of 64 bytes used
// and 100 needed, doubling to 128 is too little, so the capacity becomes 160.
void Grid::growArena(std::size_t needed) {
  // Ends have 31 bits for the offset, the top one marking a missing cell.
  if (arenaSize_ + needed > kEndMask) throw std::length_error("table text over 2 GB");
  std::size_t capacity = arenaCapacity_ < 64 ? 64 : arenaCapacity_ * 2;
  if (capacity - arenaSize_ < needed) capacity = arenaSize_ + needed;
  std::unique_ptr<char[]> bigger(new char[capacity]);
  // The copy must come before the old arena or borrowed owner is released, since base_ points into
  // one of them.
  if (arenaSize_ > 0) std::memcpy(bigger.get(), base_, arenaSize_);
  arena_ = std::move(bigger);
  borrowed_.reset();
  base_ = arena_.get();
  arenaCapacity_ = capacity;
}

void Grid::adopt(std::shared_ptr<const char[]> owner, const char* text, std::size_t size,
                 const std::uint32_t* ends, int rows, int width) {
  arena_.reset();
  borrowed_ = std::move(owner);
  base_ = text;
  arenaSize_ = arenaCapacity_ = size;
  // Swapping with an empty vector frees the memory, which clear() would keep. Afterwards ends_
  // differs from ownEnds_.data(), which is how copy and move recognise borrowed ends.
  std::vector<std::uint32_t>().swap(ownEnds_);
  ends_ = ends;
  rows_ = rows;
  width_ = width;
  cellsInRow_ = 0;
  open_ = false;
}

Grid::Grid(const Grid& other)
    : rows_(other.rows_),
      width_(other.width_),
      cellsInRow_(other.cellsInRow_),
      open_(other.open_),
      ownEnds_(other.ownEnds_) {
  if (other.borrowed_) {
    // Borrowed texts and ends are shared, not copied.
    borrowed_ = other.borrowed_;
    base_ = other.base_;
    arenaSize_ = arenaCapacity_ = other.arenaSize_;
    // Own ends must point into this grid's vector; the other grid's may be freed first.
    ends_ = other.ends_ == other.ownEnds_.data() ? ownEnds_.data() : other.ends_;
    return;
  }
  ends_ = ownEnds_.data();
  if (other.arenaSize_ > 0) {
    // arenaSize_ is still 0 here, so growArena copies nothing from the null base_; the size is set
    // once the bytes are in.
    growArena(other.arenaSize_);
    std::memcpy(arena_.get(), other.base_, other.arenaSize_);
    arenaSize_ = other.arenaSize_;
  }
}

Grid& Grid::operator=(Grid&& other) noexcept {
  if (this == &other) return *this;
  rows_ = std::exchange(other.rows_, 0);
  width_ = std::exchange(other.width_, 0);
  cellsInRow_ = std::exchange(other.cellsInRow_, 0);
  open_ = std::exchange(other.open_, false);
  arena_ = std::move(other.arena_);
  borrowed_ = std::move(other.borrowed_);
  base_ = std::exchange(other.base_, nullptr);
  arenaSize_ = std::exchange(other.arenaSize_, 0);
  arenaCapacity_ = std::exchange(other.arenaCapacity_, 0);
  // Must be decided before ownEnds_ is moved, as the move changes what data() returns.
  const bool own = other.ends_ == other.ownEnds_.data();
  const std::uint32_t* borrowedEnds = other.ends_;
  ownEnds_ = std::move(other.ownEnds_);
  ends_ = own ? ownEnds_.data() : borrowedEnds;
  // Restores the leading 0, leaving the source an empty grid that can be filled again.
  other.ownEnds_.assign(1, 0);
  other.ends_ = other.ownEnds_.data();
  return *this;
}

Grid& Grid::operator=(const Grid& other) {
  // The copy is finished before anything here changes, so a failed allocation leaves this grid as
  // it was.
  if (this != &other) *this = Grid(other);
  return *this;
}

void Grid::beginRow() {
  open_ = true;
  cellsInRow_ = 0;
}

void Grid::addMissing() {
  if (rows_ > 0 && cellsInRow_ >= width_) return;
  // The end repeats the current size, giving an empty text; the bit alone tells it from a present
  // empty cell.
  pushEnd(static_cast<std::uint32_t>(arenaSize_) | kMissingBit);
  ++cellsInRow_;
}

void Grid::endRow() {
  // The first row sets the width before padding, so it gets none. With width 3, a later row of one
  // cell gets two missing ones.
  if (rows_ == 0) width_ = cellsInRow_;
  while (cellsInRow_ < width_) addMissing();
  ++rows_;
  open_ = false;
}

Grid Grid::fromTable(const Table& table) {
  Grid g;
  for (const Row& row : table) {
    g.beginRow();
    for (const Cell& c : row) {
      if (std::holds_alternative<std::monostate>(c)) {
        g.addMissing();
      } else if (const auto* s = std::get_if<std::string>(&c)) {
        g.addText(*s);
      } else {
        g.addText(cellText(c));
      }
    }
    g.endRow();
  }
  return g;
}

}  // namespace jx::sheet
