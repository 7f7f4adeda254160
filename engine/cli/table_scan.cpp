#include <cstring>
#include <optional>
#include <stop_token>
#include <string_view>
#include <system_error>
#include <thread>

#include "json_scan.h"
#include "number_token.h"
#include "table_request.h"

// A direct reader for the usual "diff" request: cells are found and copied
// into the grids straight from the input, in one pass, without the parser's
// index of the whole text. In a large request the second table is read on a
// second thread while the first is read (TableAhead).

namespace jx::cli {
namespace {

using json_scan::skipSpace;

class TableAhead;

class Scanner {
 public:
  // Reads from `at` (the text's start by default). A table read stops
  // (false) at a row start once `stop` is requested.
  explicit Scanner(const InputText& text, const char* at = nullptr, std::stop_token stop = {})
      : stop_(std::move(stop)),
        text_(text),
        p_(at != nullptr ? at : text.data.get()),
        end_(text.data.get() + text.size),
        size_(text.size),
        unescaped_(text.size) {}

  bool request(TableRequest& out, std::size_t aheadFrom);

  // An array of arrays of scalars.
  bool table(sheet::Grid& grid) {
    if (!punct('[')) return false;
    grid = sheet::Grid();
    grid.reserve(0, size_);
    p_ = skipSpace(p_, end_);
    if (p_ < end_ && *p_ == ']') return ++p_, true;
    for (bool sized = false;;) {
      if (stop_.stop_requested() || !punct('[') || !row(grid)) return false;
      if (!sized) {
        sized = true;
        reserveRows(grid, size_);
      }
      const char c = next();
      if (c == ']') return true;
      if (c != ',') return false;
    }
  }

  const char* at() const { return p_; }

 private:
  // Starts reading the table `name` ahead, from its name found after here.
  void readAhead(std::optional<TableAhead>& ahead, std::string_view name);
  // The second table field, whose name is at `nameAt`: the table read ahead
  // when the search ahead found its name there, else read here.
  bool tableField(const char* nameAt, std::optional<TableAhead>& ahead, sheet::Grid& grid);

  // The next character after space, taken; '\0' at the end.
  char next() {
    p_ = skipSpace(p_, end_);
    return p_ < end_ ? *p_++ : '\0';
  }

  bool punct(char c) { return next() == c; }

  // A string after space; an unescaped one is valid until the next string.
  bool string(std::string_view& text) {
    p_ = skipSpace(p_, end_);
    if (p_ == end_ || *p_ != '"') return false;
    bool inInput = true;
    unescaped_.clear();
    const char* after = json_scan::readString(p_, end_, unescaped_, text, inInput);
    if (after == nullptr) return false;
    p_ = after;
    return true;
  }

  bool literal(std::string_view word) {
    if (static_cast<std::size_t>(end_ - p_) < word.size() ||
        std::string_view(p_, word.size()) != word) {
      return false;
    }
    p_ += word.size();
    return true;
  }

  // The cells of a row whose '[' is read.
  bool row(sheet::Grid& grid) {
    __builtin_prefetch(p_ + 4096);  // the input a few rows on
    grid.beginRow();
    p_ = skipSpace(p_, end_);
    if (p_ < end_ && *p_ == ']') {
      ++p_;
      grid.endRow();
      return true;
    }
    for (;;) {
      if (!cell(grid)) return false;
      // The usual separator is a bare comma.
      if (p_ < end_ && *p_ == ',') {
        p_ = skipSpace(p_ + 1, end_);
        continue;
      }
      const char c = next();
      if (c == ']') break;
      if (c != ',') return false;
      p_ = skipSpace(p_, end_);
    }
    grid.endRow();
    return true;
  }

  // A scalar at p_; numbers take their JavaScript text.
  bool cell(sheet::Grid& grid) {
    if (p_ == end_) return false;
    const char c = *p_;
    if (c == '"') {
      std::string_view text;
      if (!string(text)) return false;
      grid.addText(text);
      return true;
    }
    if (c == '-' || isDigit(c)) {
      const char* start = p_;
      bool own = false;
      p_ = numberEnd(p_, end_, own);
      if (p_ == nullptr) return false;
      return addNumber(grid, std::string_view(start, static_cast<std::size_t>(p_ - start)), own);
    }
    if (literal("true")) {
      grid.addText("true");
    } else if (literal("false")) {
      grid.addText("false");
    } else if (literal("null")) {
      grid.addMissing();
    } else {
      return false;
    }
    return true;
  }

  // An object of scalars, each a flag by its JavaScript truthiness.
  bool readFlags(sheet::DisplayFlags& flags) {
    if (!punct('{')) return false;
    flags = sheet::DisplayFlags();
    p_ = skipSpace(p_, end_);
    if (p_ < end_ && *p_ == '}') return ++p_, true;
    for (;;) {
      std::string_view name;
      if (!string(name) || !punct(':')) return false;
      bool ignored = false;
      bool* target = flagNamed(flags, name);
      if (!truthy(target != nullptr ? *target : ignored)) return false;
      const char c = next();
      if (c == '}') return true;
      if (c != ',') return false;
    }
  }

  bool truthy(bool& out) {
    p_ = skipSpace(p_, end_);
    if (p_ == end_) return false;
    if (*p_ == '"') {
      std::string_view text;
      if (!string(text)) return false;
      out = !text.empty();
      return true;
    }
    if (*p_ == '-' || isDigit(*p_)) {
      const char* start = p_;
      bool own = false;
      p_ = numberEnd(p_, end_, own);
      double d = 0;
      if (p_ == nullptr ||
          !numberValue(std::string_view(start, static_cast<std::size_t>(p_ - start)), d)) {
        return false;
      }
      out = d != 0;
      return true;
    }
    if (literal("true")) return out = true, true;
    if (literal("false") || literal("null")) return out = false, true;
    return false;
  }

  std::stop_token stop_;
  const InputText& text_;
  const char* p_;
  const char* end_;
  std::size_t size_;
  json_scan::Unescaped unescaped_;
};

// The table named `name`, searched for from `from` and read on a thread of
// its own while the reading that started it goes on.
class TableAhead {
 public:
  TableAhead(const InputText& text, const char* from, std::string_view name)
      : thread_([this, &text, from, name](std::stop_token stop) {
          const char* colon = nullptr;
          nameAt_ = json_scan::findFieldAhead(from, text.data.get() + text.size, name, colon);
          if (nameAt_ == nullptr) return;
          // A failure here (a table too large for a grid) is met again, and
          // told, when the table is read in order.
          try {
            // Built on this thread's own stack: the grid's counters share no
            // cache line with the reading in order.
            sheet::Grid grid;
            Scanner scanner(text, colon + 1, std::move(stop));
            if (scanner.table(grid)) {
              grid_ = std::move(grid);
              after_ = scanner.at();
            }
          } catch (...) {
          }
        }) {}
  TableAhead(const TableAhead&) = delete;
  TableAhead& operator=(const TableAhead&) = delete;

  // The table read ahead, when its name was found at `nameAt`.
  bool take(const char* nameAt, sheet::Grid& grid, const char*& after) {
    if (thread_.joinable()) thread_.join();
    if (nameAt != nameAt_ || after_ == nullptr) return false;
    grid = std::move(grid_);
    after = after_;
    return true;
  }

 private:
  const char* nameAt_ = nullptr;
  const char* after_ = nullptr;
  sheet::Grid grid_;
  // Last: starts once the fields above are made, and is stopped (a reading
  // no longer wanted) and joined before they go.
  std::jthread thread_;
};

bool Scanner::request(TableRequest& out, std::size_t aheadFrom) {
  if (!punct('{')) return false;
  std::optional<TableAhead> ahead;
  bool type = false, original = false, modified = false, flags = false;
  for (;;) {
    std::string_view name;
    p_ = skipSpace(p_, end_);
    const char* nameAt = p_;
    if (!string(name) || !punct(':')) return false;
    bool ok = false;
    if (name == "type" && !type) {
      std::string_view value;
      ok = type = string(value) && value == "diff";
    } else if ((name == "original" && !original) || (name == "modified" && !modified)) {
      const bool isOriginal = name == "original";
      sheet::Grid& grid = isOriginal ? out.original : out.modified;
      if (!original && !modified) {
        if (size_ >= aheadFrom) readAhead(ahead, isOriginal ? "modified" : "original");
        ok = table(grid);
      } else {
        ok = tableField(nameAt, ahead, grid);
      }
      (isOriginal ? original : modified) = ok;
    } else if (name == "flags" && !flags) {
      ok = flags = readFlags(out.flags);
    }
    if (!ok) return false;
    const char c = next();
    if (c == '}') break;
    if (c != ',') return false;
  }
  return type && original && modified && skipSpace(p_, end_) == end_;
}

void Scanner::readAhead(std::optional<TableAhead>& ahead, std::string_view name) {
  try {
    ahead.emplace(text_, p_, name);
  } catch (const std::system_error&) {
    // No thread to be had: the table is read in order.
  }
}

bool Scanner::tableField(const char* nameAt, std::optional<TableAhead>& ahead, sheet::Grid& grid) {
  const char* after = nullptr;
  if (ahead && ahead->take(nameAt, grid, after)) {
    p_ = after;
    return true;
  }
  return table(grid);
}

}  // namespace

bool scanTableRequest(const InputText& text, TableRequest& out, std::size_t aheadFrom) {
  return Scanner(text).request(out, aheadFrom);
}

}  // namespace jx::cli
