/*
 * Decodes the packed form of a diff request into the same ParsedRequest that the JSON path fills.
 * The head gives each table's sizes, and the tables are then read one after the other, with `at`
 * carrying the offset from the first to the second. A table with equal row lengths and only texts
 * or missing cells is adopted, its codes overwritten in the shared buffer; others are copied.
 * Sizes are checked against the buffer before row lengths, codes or text are read.
 */
#include "packed_request.h"

#include <cstring>
#include <memory>

namespace jx::sheet {
namespace {

struct TableHead {
  std::uint32_t rows, cells, textBytes, ascii;
};

std::size_t align8(std::size_t n) { return (n + 7) & ~std::size_t{7}; }

template <typename T>
T load(const char* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Bytes of the UTF-8 text at `p` that make `units` UTF-16 units, or npos when
// the text ends first or a character straddles the end.
std::size_t bytesForUnits(const char* p, std::size_t available, std::uint32_t units) {
  std::size_t at = 0;
  std::uint32_t seen = 0;
  while (seen < units) {
    if (at >= available) return std::string_view::npos;
    const auto b = static_cast<unsigned char>(p[at]);
    if (b < 0x80) {
      at += 1;
      seen += 1;
    } else if (b < 0xE0) {
      at += 2;
      seen += 1;
    } else if (b < 0xF0) {
      at += 3;
      seen += 1;
    } else {
      at += 4;
      // A four-byte character is a surrogate pair, so asking for 1 unit of it ends with `seen` at
      // 2 and gives npos.
      seen += 2;
    }
  }
  // `at` can pass `available` when the last character is cut off, since only its first byte was
  // looked at.
  return seen == units && at <= available ? at : std::string_view::npos;
}

// Whether every row has the first row's cell count and every code is a text
// or missing: such a table's codes become the grid's cell ends in place.
bool adoptable(const TableHead& h, const char* rowCells, const char* codes) {
  // An end offset shares its 32 bits with the missing bit, so longer texts cannot be adopted; with
  // no rows there is no first width to load.
  if (h.rows == 0 || h.textBytes > Grid::kEndMask) return false;
  const auto width = load<std::int32_t>(rowCells);
  if (width < 0 || std::size_t{h.rows} * static_cast<std::size_t>(width) != h.cells) return false;
  for (std::uint32_t r = 1; r < h.rows; ++r) {
    if (load<std::int32_t>(rowCells + 4 * std::size_t{r}) != width) return false;
  }
  for (std::uint32_t i = 0; i < h.cells; ++i) {
    // Booleans (-3, -4) have no bytes in the text for an end to point at, so they need the copying
    // path, which also reports unknown codes.
    if (load<std::int32_t>(codes + 4 * std::size_t{i}) < -1) return false;
  }
  return true;
}

// Bytes of the text cell with `code` units starting `t` bytes into the text,
// or npos when it does not fit.
std::size_t cellBytes(const TableHead& h, const char* text, std::size_t t, std::int32_t code) {
  // Needs `t` at or below textBytes, which holds as both callers advance only by sizes accepted
  // here; otherwise the subtraction would wrap.
  const std::size_t bytes =
      h.ascii ? static_cast<std::size_t>(code) : bytesForUnits(text + t, h.textBytes - t, code);
  return bytes == std::string_view::npos || t + bytes > h.textBytes ? std::string_view::npos
                                                                    : bytes;
}

// Turns the codes into cell ends where they lie (the slot before them, the
// last row's cell count, read by then, becomes the leading 0) and hands them
// with the text to the grid.
bool adoptInPlace(const TableHead& h, const std::shared_ptr<char[]>& owner, char* codes,
                  const char* text, int width, Grid& g, std::string& error) {
  // ends[i + 1] is the very slot of code i, so each code is loaded before its end is stored. ASCII
  // codes 2, -1, 3 become ends 0, 2, 2 with the missing bit, 5.
  auto* ends = reinterpret_cast<std::uint32_t*>(codes) - 1;
  ends[0] = 0;
  std::size_t t = 0;
  for (std::uint32_t i = 0; i < h.cells; ++i) {
    const auto code = load<std::int32_t>(codes + 4 * std::size_t{i});
    if (code == -1) {
      ends[i + 1] = static_cast<std::uint32_t>(t) | Grid::kMissingBit;
      continue;
    }
    const std::size_t bytes = cellBytes(h, text, t, code);
    if (bytes == std::string_view::npos) {
      error = kPackedMismatch;
      return false;
    }
    t += bytes;
    ends[i + 1] = static_cast<std::uint32_t>(t);
  }
  if (t != h.textBytes) {
    error = kPackedMismatch;
    return false;
  }
  g.adopt(owner, text, h.textBytes, ends, static_cast<int>(h.rows), width);
  return true;
}

// Any other table: its texts are copied into the grid row by row.
bool copyRows(const TableHead& h, const char* rowCells, const char* codes, const char* text,
              Grid& g, std::string& error) {
  std::size_t t = 0, cell = 0;
  g.reserve(h.cells, h.textBytes);
  for (std::uint32_t r = 0; r < h.rows; ++r) {
    const auto n = load<std::int32_t>(rowCells + 4 * std::size_t{r});
    // Checked before the row's codes are read, which keeps `cell` within the table's codes.
    if (n < 0 || cell + static_cast<std::size_t>(n) > h.cells) {
      error = "packed request has bad row lengths";
      return false;
    }
    g.beginRow();
    for (std::int32_t k = 0; k < n; ++k) {
      const auto code = load<std::int32_t>(codes + 4 * cell++);
      if (code >= 0) {
        const std::size_t bytes = cellBytes(h, text, t, code);
        if (bytes == std::string_view::npos) {
          error = kPackedMismatch;
          return false;
        }
        g.addText(std::string_view(text + t, bytes));
        t += bytes;
      } else if (code == -1) {
        g.addMissing();
      } else if (code == -3) {
        g.addText("true");
      } else if (code == -4) {
        g.addText("false");
      } else {
        error = "packed request has a bad cell";
        return false;
      }
    }
    g.endRow();
  }
  if (cell != h.cells || t != h.textBytes) {
    error = kPackedMismatch;
    return false;
  }
  return true;
}

// Moves `at` past the table and its padding. With `at` 40, 2 rows, 4 cells and 5 text bytes, codes
// start at 48, text at 64 and the table ends at 72, so the buffer must hold the padding too.
bool readTable(const TableHead& h, const std::shared_ptr<char[]>& owner, std::size_t size,
               std::size_t& at, Grid& g, std::string& error) {
  const std::size_t rowsAt = at;
  const std::size_t codesAt = rowsAt + 4 * std::size_t{h.rows};
  const std::size_t textAt = codesAt + 4 * std::size_t{h.cells};
  const std::size_t end = align8(textAt + h.textBytes);
  if (end > size) {
    error = "packed request is cut short";
    return false;
  }
  at = end;
  char* base = owner.get();
  if (adoptable(h, base + rowsAt, base + codesAt)) {
    const auto width = load<std::int32_t>(base + rowsAt);
    return adoptInPlace(h, owner, base + codesAt, base + textAt, width, g, error);
  }
  return copyRows(h, base + rowsAt, base + codesAt, base + textAt, g, error);
}

}  // namespace

bool readPackedRequest(std::string_view bytes, ParsedRequest& out, std::string& error) {
  // The copy is needed because adoption writes into the buffer and the grids keep it after `bytes`
  // may be gone.
  std::shared_ptr<char[]> copy(new char[bytes.size() + 1]);
  if (!bytes.empty()) std::memcpy(copy.get(), bytes.data(), bytes.size());
  return readPackedRequest(std::move(copy), bytes.size(), out, error);
}

bool readPackedRequest(std::shared_ptr<char[]> owner, std::size_t size, ParsedRequest& out,
                       std::string& error) {
  const std::string_view bytes(owner.get(), size);
  constexpr std::size_t kHead = 40;
  if (bytes.size() < kHead || load<std::uint32_t>(bytes.data()) != kPackedMagic) {
    error = "not a packed request";
    return false;
  }
  const std::uint32_t f = load<std::uint32_t>(bytes.data() + 4);
  out.type = "diff";
  out.originalIsArray = out.modifiedIsArray = true;
  out.flags.showHeaders = (f & kFlagShowHeaders) != 0;
  out.flags.ignoreCase = (f & kFlagIgnoreCase) != 0;
  out.flags.ignoreWhitespace = (f & kFlagIgnoreWhitespace) != 0;
  out.flags.showUnchangedRows = (f & kFlagShowUnchangedRows) != 0;
  out.flags.showUnchangedColumns = (f & kFlagShowUnchangedColumns) != 0;
  TableHead heads[2];
  for (int i = 0; i < 2; ++i) {
    const char* p = bytes.data() + 8 + 16 * i;
    heads[i] = {load<std::uint32_t>(p), load<std::uint32_t>(p + 4), load<std::uint32_t>(p + 8),
                load<std::uint32_t>(p + 12)};
  }
  std::size_t at = kHead;
  // Both tables share `owner`; the second is read only if the first succeeds, as its start depends
  // on the first one's end.
  return readTable(heads[0], owner, bytes.size(), at, out.original, error) &&
         readTable(heads[1], owner, bytes.size(), at, out.modified, error);
}

}  // namespace jx::sheet
