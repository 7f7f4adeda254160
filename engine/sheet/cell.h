#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace jx::sheet {

// A table cell: missing (null), text, number or boolean.
using Cell = std::variant<std::monostate, std::string, double, bool>;
using Row = std::vector<Cell>;
using Table = std::vector<Row>;

// Shortest round-trip decimal form of a number, written the way JavaScript
// writes numbers ("1", "0.5", "1e+21", "1.5e-7").
std::string numberText(double value);

// The same into `out`, which has room for kNumberTextRoom bytes; returns the length.
constexpr std::size_t kNumberTextRoom = 48;
std::size_t writeNumberText(double value, char* out);

// The same for the text of a JSON number token: "1.50" gives "1.5", "1e2"
// gives "100". Tokens of up to 17 significant digits keep their digits (as
// JavaScript writes them, they are already the shortest); longer ones are
// read as a double first.
std::string numberTokenText(std::string_view token);

// Text form of a cell: text as is, numbers by numberText, booleans as
// "true"/"false", a missing cell as empty text.
std::string cellText(const Cell& cell);

// Copies n bytes; short texts (most cells) with a few fixed-size moves
// instead of a library call.
inline void copyText(char* to, const char* from, std::size_t n) {
  if (n > 32) {
    std::memcpy(to, from, n);
  } else if (n >= 16) {
    std::memcpy(to, from, 16);
    std::memcpy(to + n - 16, from + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else if (n > 0) {
    to[0] = from[0];
    to[n / 2] = from[n / 2];
    to[n - 1] = from[n - 1];
  }
}

// Whether the `n` bytes at `p` hold byte `c` (memchr, but in WebAssembly
// sixteen bytes a step: the C library's memchr reads four at a time there).
bool containsByte(const char* p, std::size_t n, char c);

// Whether the `n` bytes at `p` and at `q` are the same (memcmp, but in
// WebAssembly sixteen bytes a step: the C library's memcmp takes one).
bool sameBytes(const char* p, const char* q, std::size_t n);

// A table flattened to text cells: `rows` x `width`, where the width is the
// length of the first row. Short rows are padded with missing cells and cells
// beyond the width are dropped. Texts lie one after another in one arena (the
// grid's own, or borrowed bytes); each cell keeps where its text ends, with
// the top bit set for a missing cell.
class Grid {
 public:
  static constexpr std::uint32_t kMissingBit = 1u << 31;
  static constexpr std::uint32_t kEndMask = kMissingBit - 1;

  int rows() const { return rows_; }
  int width() const { return width_; }
  std::string_view text(int r, int c) const {
    const std::size_t i = index(r, c);
    const std::uint32_t start = ends_[i] & kEndMask;
    return std::string_view(base_ + start, (ends_[i + 1] & kEndMask) - start);
  }
  // Text of the cell at row-major position i.
  std::string_view textAt(std::size_t i) const {
    const std::uint32_t start = ends_[i] & kEndMask;
    return std::string_view(base_ + start, (ends_[i + 1] & kEndMask) - start);
  }
  // Position of a cell in row-major order.
  std::size_t index(int r, int c) const { return static_cast<std::size_t>(r) * width_ + c; }
  bool present(int r, int c) const { return (ends_[index(r, c) + 1] & kMissingBit) == 0; }

  // Whether row r here and row s of `other` hold the same cells: one width,
  // the same texts, missing in the same places. One compare of the rows'
  // bytes instead of one per cell.
  bool sameRow(int r, const Grid& other, int s) const {
    if (width_ != other.width_) return false;
    const std::uint32_t* e = ends_ + index(r, 0);
    const std::uint32_t* f = other.ends_ + other.index(s, 0);
    const std::uint32_t e0 = e[0] & kEndMask;
    const std::uint32_t f0 = f[0] & kEndMask;
    // Each end less the row's start keeps its missing bit: ends and bits at once.
    for (int c = 1; c <= width_; ++c) {
      if (e[c] - e0 != f[c] - f0) return false;
    }
    return sameBytes(base_ + e0, other.base_ + f0, (e[width_] & kEndMask) - e0);
  }

  // Whether any cell text holds byte `c`: one scan over all texts.
  bool anyTextHas(char c) const { return arenaSize_ > 0 && containsByte(base_, arenaSize_, c); }

  // Room for about `cells` cells holding `bytes` bytes of text in all.
  void reserve(std::size_t cells, std::size_t bytes);

  // Building, row by row. The first row fixes the width.
  void beginRow();
  void addText(std::string_view text) {
    if (rows_ > 0 && cellsInRow_ >= width_) return;  // beyond the width: no part
    if (arenaCapacity_ - arenaSize_ < text.size()) growArena(text.size());
    copyText(arena_.get() + arenaSize_, text.data(), text.size());
    arenaSize_ += text.size();
    pushEnd(static_cast<std::uint32_t>(arenaSize_));
    ++cellsInRow_;
  }
  void addMissing();
  void endRow();

  // A whole grid of `rows` x `width` cells whose texts lie one after another
  // in `size` bytes at `text`, and whose `ends` (rows * width + 1 entries,
  // the first 0) are as the grid keeps them. Both are borrowed, kept alive by
  // `owner`, never copied.
  void adopt(std::shared_ptr<const char[]> owner, const char* text, std::size_t size,
             const std::uint32_t* ends, int rows, int width);

  static Grid fromTable(const Table& table);

  Grid() = default;
  Grid(Grid&& other) noexcept { *this = std::move(other); }
  Grid& operator=(Grid&& other) noexcept;
  Grid(const Grid& other);
  Grid& operator=(const Grid& other);

 private:
  void growArena(std::size_t needed);
  void pushEnd(std::uint32_t end) {
    ownEnds_.push_back(end);
    ends_ = ownEnds_.data();
  }

  int rows_ = 0;
  int width_ = 0;
  int cellsInRow_ = 0;
  bool open_ = false;
  // Text bytes: arenaSize_ used of arenaCapacity_ (not cleared beyond that),
  // at base_: the arena's own bytes, or borrowed ones.
  std::unique_ptr<char[]> arena_;
  std::shared_ptr<const char[]> borrowed_;
  const char* base_ = nullptr;
  std::size_t arenaSize_ = 0;
  std::size_t arenaCapacity_ = 0;
  // Cell ends, led by a 0: ownEnds_ or borrowed.
  std::vector<std::uint32_t> ownEnds_{0};
  const std::uint32_t* ends_ = ownEnds_.data();
};

}  // namespace jx::sheet
