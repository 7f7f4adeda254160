/*
 * Turns a diff table into one HTML string. The style functions derive a code for each row and cell
 * from the row kind, the action text and the column kind, and the name tables map those codes to
 * class names. renderHtml first walks the table to estimate the output size, then walks it again
 * to write through HtmlWriter, whose writes are unchecked and rely on a preceding call to room.
 * Changed cells are rebuilt from their stored before and after values, while other cells are
 * escaped directly into the output.
 */
#include "html_render.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "cell.h"

namespace jx::sheet {
namespace {

constexpr std::string_view kArrow = "\xE2\x86\x92";      // U+2192
constexpr std::string_view kOpenSpace = "\xE2\x90\xA3";  // U+2423

std::string_view arrow(HtmlMarks m) { return m == HtmlMarks::Characters ? kArrow : "&#8594;"; }
std::string_view openSpace(HtmlMarks m) {
  return m == HtmlMarks::Characters ? kOpenSpace : "&#9251;";
}

// Quotes need no escape because cell text is written between tags, and class attributes take their
// values from fixed names.
constexpr auto kSpecial = [] {
  std::array<bool, 256> t{};
  t['&'] = t['<'] = t['>'] = true;
  return t;
}();

// Only the space character is ignored, so "a b" matches "ab " but a tab still counts as a
// difference.
bool sameWithoutSpaces(std::string_view x, std::string_view y) {
  std::size_t i = 0, j = 0;
  while (true) {
    while (i < x.size() && x[i] == ' ') ++i;
    while (j < y.size() && y[j] == ' ') ++j;
    if (i == x.size() || j == y.size()) return i == x.size() && j == y.size();
    if (x[i++] != y[j++]) return false;
  }
}

}  // namespace

RowStyle rowStyle(const DiffTable& t, const DiffRow& row) {
  switch (row.kind) {
    case RowKind::ColumnNumbers:
      return RowStyle::Index;
    case RowKind::Schema:
      return RowStyle::Spec;
    case RowKind::Header:
      return RowStyle::Header;
    case RowKind::Gap:
      return RowStyle::Gap;
    case RowKind::Data:
      break;
  }
  // Only data rows get this far; their style depends on the action text, so cells[1] must exist.
  const std::string_view act = t.text(row.cells[1]);
  if (act == "+++") return RowStyle::Add;
  if (act == "---") return RowStyle::Remove;
  if (act == ":") return RowStyle::Move;
  // The empty check keeps a row without an action unstyled even if the separator is empty too.
  if (!act.empty() && act == t.separator) return RowStyle::Modify;
  return RowStyle::None;
}

CellStyle cellStyle(const DiffTable& t, std::size_t i, bool changed) {
  if (i == 0) return CellStyle::Index;
  if (i < 2) return CellStyle::None;
  // The first two cells are index and action, so cell 2 belongs to columns[0].
  const ColumnKind k = t.columns[i - 2];
  if (k == ColumnKind::Added) return changed ? CellStyle::AddModify : CellStyle::Add;
  if (k == ColumnKind::Removed) return changed ? CellStyle::RemoveModify : CellStyle::Remove;
  return changed ? CellStyle::Modify : CellStyle::None;
}

namespace {

// Writes text escaped for HTML at `p`, which has room for five bytes per byte
// of it; returns the end.
char* writeEscaped(char* p, std::string_view text) {
  for (const char ch : text) {
    if (!kSpecial[static_cast<unsigned char>(ch)]) {
      *p++ = ch;
      continue;
    }
    const std::string_view e = ch == '&' ? "&amp;" : ch == '<' ? "&lt;" : "&gt;";
    std::memcpy(p, e.data(), e.size());
    p += e.size();
  }
  return p;
}

}  // namespace

// Grows the string to the worst case, writes in place and cuts it back: "a<b" gets 15 bytes of
// room and keeps 6. The text must not point into the output string, since the resize can move its
// bytes.
void appendEscaped(std::string& out, std::string_view text) {
  const std::size_t at = out.size();
  out.resize(at + 5 * text.size());
  out.resize(static_cast<std::size_t>(writeEscaped(out.data() + at, text) - out.data()));
}

void appendChangeHtml(std::string& out, std::string_view before, std::string_view after,
                      HtmlMarks marks) {
  if (before == after || !sameWithoutSpaces(before, after)) {
    appendEscaped(out, before);
    out += arrow(marks);
    appendEscaped(out, after);
    return;
  }
  // Walk both texts together; in each run of spaces the spaces beyond the
  // shorter side's run exist on one side only.
  std::string x, y;
  // With "a b" and "a  b", the second round finds runs of 1 and 2 spaces: one is common and the
  // other becomes a mark in y, giving "a b" and "a ␣b".
  std::size_t i = 0, j = 0;
  while (i < before.size() || j < after.size()) {
    std::size_t p = 0, q = 0;
    while (i + p < before.size() && before[i + p] == ' ') ++p;
    while (j + q < after.size() && after[j + q] == ' ') ++q;
    const std::size_t common = p < q ? p : q;
    x.append(common, ' ');
    y.append(common, ' ');
    for (std::size_t k = common; k < p; ++k) x += openSpace(marks);
    for (std::size_t k = common; k < q; ++k) y += openSpace(marks);
    i += p;
    j += q;
    // Past the runs both sides stand on the same byte or at their end, since the texts match
    // without spaces. Going byte by byte keeps UTF-8 whole because bytes from 0x80 on are copied
    // unchanged.
    if (i < before.size()) appendEscaped(x, before.substr(i++, 1));
    if (j < after.size()) appendEscaped(y, after.substr(j++, 1));
  }
  out += x;
  out += arrow(marks);
  out += y;
}

namespace {

// The class attribute's value, or nullptr for none.
const char* rowClassName(RowStyle s) {
  // Indexed by the enum's value, so the order must follow RowStyle; the same holds for CellStyle
  // below.
  static constexpr std::array<const char*, 9> kNames = {nullptr, "index",  "spec", "header", "gap",
                                                        "add",   "remove", "move", "modify"};
  return kNames[static_cast<std::size_t>(s)];
}

const char* cellClassName(CellStyle s) {
  static constexpr std::array<const char*, 7> kNames = {
      nullptr, "index", "add", "remove", "modify", "add modify", "remove modify"};
  return kNames[static_cast<std::size_t>(s)];
}

const char* rowClass(const DiffTable& t, const DiffRow& row) {
  return rowClassName(rowStyle(t, row));
}

const char* cellClasses(const DiffTable& t, std::size_t i, const DiffCell& cell) {
  return cellClassName(cellStyle(t, i, t.changeOf(cell) >= 0));
}

// Writes straight into a string's bytes: room is made once per cell for the
// most it can take, so each piece is a plain copy.
class HtmlWriter {
 public:
  explicit HtmlWriter(std::size_t hint) { out_.resize(hint > 64 ? hint : 64); }

  // Room for `n` more bytes.
  void room(std::size_t n) {
    // The string's size serves as the room available and at_ as the length written. Doubling keeps
    // regrowth rare, and the other operand covers a single piece larger than that.
    if (out_.size() - at_ < n) out_.resize(std::max(out_.size() * 2, at_ + n));
  }
  void put(std::string_view s) {
    copyText(out_.data() + at_, s.data(), s.size());
    at_ += s.size();
  }
  void put(char c) { out_[at_++] = c; }
  // Text escaped for HTML: at most five bytes for each of its bytes.
  void escaped(std::string_view text) {
    at_ = static_cast<std::size_t>(writeEscaped(out_.data() + at_, text) - out_.data());
  }
  std::string done() && {
    out_.resize(at_);
    return std::move(out_);
  }

 private:
  std::string out_;
  std::size_t at_ = 0;
};

// Size of the HTML before escaping: the writer rarely has to grow, and the
// bytes it makes room for are about the bytes it writes.
std::size_t htmlSizeHint(const DiffTable& t) {
  std::size_t n = 96;
  for (const DiffRow& row : t.rows) {
    const char* cls = rowClass(t, row);
    // The counts are the literal markup: 13 for the row tag with its class attribute, 4 for a bare
    // one, and 6 for the closing tag with its newline.
    n += (cls ? 13 + std::char_traits<char>::length(cls) : 4) + 6;
    for (std::size_t i = 0; i < row.cells.size(); ++i) {
      const DiffCell& cell = row.cells[i];
      const char* classes = cellClasses(t, i, cell);
      n += 9 + (classes ? 9 + std::char_traits<char>::length(classes) : 0);
      if (const int change = t.changeOf(cell); change >= 0) {
        const CellChange& ch = t.changes[change];
        // The 7 is the length of the arrow as a character reference, its longer form.
        n += ch.before.size() + 7 + ch.after.size();
      } else {
        n += t.text(cell).size();
      }
    }
  }
  return n + n / 64 + 64;
}

}  // namespace

std::string renderHtml(const DiffTable& t, HtmlMarks marks) {
  HtmlWriter w(htmlSizeHint(t));
  w.room(32);
  w.put("<table>\n<thead>\n");
  bool inBody = false;
  std::string change;
  for (const DiffRow& row : t.rows) {
    const bool head = row.kind == RowKind::ColumnNumbers || row.kind == RowKind::Schema ||
                      row.kind == RowKind::Header;
    w.room(64);
    // The first row that is not a head row opens the body, once; a head row coming after it would
    // stay in the body.
    if (!head && !inBody) {
      w.put("</thead>\n<tbody>\n");
      inBody = true;
    }
    if (const char* cls = rowClass(t, row)) {
      w.put("<tr class=\"");
      w.put(cls);
      w.put("\">");
    } else {
      w.put("<tr>");
    }
    const std::string_view open = row.kind == RowKind::Header ? "<th" : "<td";
    const std::string_view close = row.kind == RowKind::Header ? "</th>" : "</td>";
    for (std::size_t i = 0; i < row.cells.size(); ++i) {
      const DiffCell& cell = row.cells[i];
      std::string_view text = t.text(cell);
      bool escape = true;
      if (const int index = t.changeOf(cell); index >= 0) {
        const CellChange& ch = t.changes[index];
        change.clear();
        appendChangeHtml(change, ch.before, ch.after, marks);
        // The view points into the reused buffer, so it must be written before the next changed
        // cell clears it. Its content is already escaped, and a second pass would show the
        // entities as text.
        text = change;
        escape = false;
      }
      // The fixed part covers the tags and the longest class, 31 bytes for "remove modify" in a
      // plain cell.
      w.room(48 + (escape ? 5 : 1) * text.size());
      w.put(open);
      if (const char* classes = cellClasses(t, i, cell)) {
        w.put(" class=\"");
        w.put(classes);
        w.put('"');
      }
      w.put('>');
      if (escape) {
        w.escaped(text);
      } else {
        w.put(text);
      }
      w.put(close);
    }
    w.room(8);
    w.put("</tr>\n");
  }
  w.room(48);
  // A table with only head rows, or none, still gets an empty body, so the tags balance.
  if (!inBody) w.put("</thead>\n<tbody>\n");
  w.put("</tbody>\n</table>\n");
  return std::move(w).done();
}

}  // namespace jx::sheet
