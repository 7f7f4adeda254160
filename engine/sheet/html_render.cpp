#include "html_render.h"

#include <array>
#include <vector>

namespace jx::sheet {
namespace {

constexpr std::string_view kArrow = "\xE2\x86\x92";      // U+2192
constexpr std::string_view kOpenSpace = "\xE2\x90\xA3";  // U+2423

std::string_view arrow(HtmlMarks m) { return m == HtmlMarks::Characters ? kArrow : "&#8594;"; }
std::string_view openSpace(HtmlMarks m) {
  return m == HtmlMarks::Characters ? kOpenSpace : "&#9251;";
}

constexpr auto kSpecial = [] {
  std::array<bool, 256> t{};
  t['&'] = t['<'] = t['>'] = true;
  return t;
}();

const char* rowClass(const DiffRow& row, const std::string& separator) {
  switch (row.kind) {
    case RowKind::ColumnNumbers:
      return "index";
    case RowKind::Schema:
      return "spec";
    case RowKind::Header:
      return "header";
    case RowKind::Gap:
      return "gap";
    case RowKind::Data:
      break;
  }
  const std::string_view act = row.cells[1].text;
  if (act == "+++") return "add";
  if (act == "---") return "remove";
  if (act == ":") return "move";
  if (!act.empty() && act == separator) return "modify";
  return nullptr;
}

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

void appendEscaped(std::string& out, std::string_view text) {
  std::size_t from = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (!kSpecial[static_cast<unsigned char>(ch)]) continue;
    out.append(text.data() + from, i - from);
    out += ch == '&' ? "&amp;" : ch == '<' ? "&lt;" : "&gt;";
    from = i + 1;
  }
  out.append(text.data() + from, text.size() - from);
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
    if (i < before.size()) appendEscaped(x, before.substr(i++, 1));
    if (j < after.size()) appendEscaped(y, after.substr(j++, 1));
  }
  out += x;
  out += arrow(marks);
  out += y;
}

namespace {

// Classes of cell i of a row, or nullptr.
const char* cellClasses(const DiffTable& t, std::size_t i, const DiffCell& cell) {
  if (i == 0) return "index";
  if (i < 2) return nullptr;
  const ColumnKind k = t.columns[i - 2];
  const char* classes = nullptr;
  if (k == ColumnKind::Added) classes = "add";
  if (k == ColumnKind::Removed) classes = "remove";
  if (cell.change >= 0)
    classes = classes ? (k == ColumnKind::Added ? "add modify" : "remove modify") : "modify";
  return classes;
}

// Size of the HTML before escaping, so the text is written without regrowing.
std::size_t htmlSizeHint(const DiffTable& t) {
  std::size_t n = 96;
  for (const DiffRow& row : t.rows) {
    const char* cls = rowClass(row, t.separator);
    n += (cls ? 13 + std::char_traits<char>::length(cls) : 4) + 6;
    for (std::size_t i = 0; i < row.cells.size(); ++i) {
      const DiffCell& cell = row.cells[i];
      const char* classes = cellClasses(t, i, cell);
      n += 9 + (classes ? 9 + std::char_traits<char>::length(classes) : 0);
      if (cell.change >= 0) {
        const CellChange& ch = t.changes[cell.change];
        n += ch.before.size() + 7 + ch.after.size();
      } else {
        n += cell.text.size();
      }
    }
  }
  return n + n / 64;
}

}  // namespace

std::string renderHtml(const DiffTable& t, HtmlMarks marks) {
  std::string out;
  out.reserve(htmlSizeHint(t));
  out += "<table>\n<thead>\n";
  bool inBody = false;
  for (const DiffRow& row : t.rows) {
    const bool head = row.kind == RowKind::ColumnNumbers || row.kind == RowKind::Schema ||
                      row.kind == RowKind::Header;
    if (!head && !inBody) {
      out += "</thead>\n<tbody>\n";
      inBody = true;
    }
    const char* cls = rowClass(row, t.separator);
    if (cls) {
      out += "<tr class=\"";
      out += cls;
      out += "\">";
    } else {
      out += "<tr>";
    }
    const bool th = row.kind == RowKind::Header;
    for (std::size_t i = 0; i < row.cells.size(); ++i) {
      const DiffCell& cell = row.cells[i];
      const char* classes = cellClasses(t, i, cell);
      out += th ? "<th" : "<td";
      if (classes) {
        out += " class=\"";
        out += classes;
        out += '"';
      }
      out += '>';
      if (cell.change >= 0) {
        const CellChange& ch = t.changes[cell.change];
        appendChangeHtml(out, ch.before, ch.after, marks);
      } else {
        appendEscaped(out, cell.text);
      }
      out += th ? "</th>" : "</td>";
    }
    out += "</tr>\n";
  }
  if (!inBody) out += "</thead>\n<tbody>\n";
  out += "</tbody>\n</table>\n";
  return out;
}

}  // namespace jx::sheet
