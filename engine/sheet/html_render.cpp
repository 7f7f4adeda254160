#include "html_render.h"

#include <array>
#include <vector>

namespace jx::sheet {
namespace {

constexpr std::string_view kArrow = "\xE2\x86\x92";      // U+2192
constexpr std::string_view kOpenSpace = "\xE2\x90\xA3";  // U+2423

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

std::string_view unescapeInto(std::string_view s, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&') {
      if (s.substr(i, 5) == "&amp;") {
        out.push_back('&');
        i += 4;
        continue;
      }
      if (s.substr(i, 4) == "&lt;") {
        out.push_back('<');
        i += 3;
        continue;
      }
      if (s.substr(i, 4) == "&gt;") {
        out.push_back('>');
        i += 3;
        continue;
      }
    }
    out.push_back(s[i]);
  }
  return out;
}

// One cell tag of our own HTML: "<td...>content</td>" (or th).
struct CellSpan {
  std::size_t open = 0;     // position of "<"
  std::size_t openEnd = 0;  // position after ">"
  std::size_t close = 0;    // position of "</t?>"
};

std::vector<CellSpan> cellsOfRow(std::string_view html, std::size_t from, std::size_t to) {
  std::vector<CellSpan> cells;
  std::size_t p = from;
  while (true) {
    std::size_t o = html.find("<t", p);
    if (o == std::string_view::npos || o >= to) break;
    if (o + 3 >= html.size() || (html[o + 2] != 'd' && html[o + 2] != 'h')) {
      p = o + 2;
      continue;
    }
    std::size_t oe = html.find('>', o);
    std::size_t c = html.find("</t", oe);
    if (oe == std::string_view::npos || c == std::string_view::npos || c >= to) break;
    cells.push_back({o, oe + 1, c});
    p = c + 5;
  }
  return cells;
}

// The cell's opening tag with " move" added to its classes.
std::string withMoveClass(std::string_view tag) {
  std::size_t q = tag.find("class=\"");
  std::string out(tag);
  if (q != std::string_view::npos) {
    std::size_t end = tag.find('"', q + 7);
    out.insert(end, " move");
  } else {
    out.insert(out.size() - 1, " class=\"move\"");
  }
  return out;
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

void appendChangeHtml(std::string& out, std::string_view before, std::string_view after) {
  if (before == after || !sameWithoutSpaces(before, after)) {
    appendEscaped(out, before);
    out += kArrow;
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
    for (std::size_t k = common; k < p; ++k) x += kOpenSpace;
    for (std::size_t k = common; k < q; ++k) y += kOpenSpace;
    i += p;
    j += q;
    if (i < before.size()) appendEscaped(x, before.substr(i++, 1));
    if (j < after.size()) appendEscaped(y, after.substr(j++, 1));
  }
  out += x;
  out += kArrow;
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
        n += ch.before.size() + kArrow.size() + ch.after.size();
      } else {
        n += cell.text.size();
      }
    }
  }
  return n + n / 64;
}

}  // namespace

std::string renderHtml(const DiffTable& t) {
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
        appendChangeHtml(out, ch.before, ch.after);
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

std::string labelSchemaRow(std::string_view html) {
  const std::size_t spec = html.find("<tr class=\"spec\">");
  if (spec == std::string_view::npos) return std::string(html);
  const std::size_t specEnd = html.find("</tr>", spec);
  if (specEnd == std::string_view::npos) return std::string(html);
  const std::vector<CellSpan> cells = cellsOfRow(html, spec, specEnd);

  std::vector<std::size_t> movedColumns;  // positions among the row's cells
  std::string out(html.substr(0, spec));
  std::size_t copied = spec;
  std::string text;
  for (std::size_t i = 2; i < cells.size(); ++i) {
    const CellSpan& c = cells[i];
    std::string_view raw = html.substr(c.openEnd, c.close - c.openEnd);
    unescapeInto(raw, text);
    std::string label;
    bool move = false;
    if (text == "+++") {
      label = "Added";
    } else if (text == "---") {
      label = "Removed";
    } else if (text == ":") {
      label = "Moved";
      move = true;
    } else if (text.size() >= 3 && text.rfind(":(", 0) == 0 && text.back() == ')') {
      label = "Moved \xC2\xB7 Renamed from " + text.substr(2, text.size() - 3);
      move = true;
    } else if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
      label = "Renamed from " + text.substr(1, text.size() - 2);
      move = true;
    } else {
      continue;
    }
    out.append(html.substr(copied, c.open - copied));
    std::string_view tag = html.substr(c.open, c.openEnd - c.open);
    out += move ? withMoveClass(tag) : std::string(tag);
    appendEscaped(out, label);
    copied = c.close;
    if (move) movedColumns.push_back(i);
  }

  const std::size_t header = html.find("<tr class=\"header\">", specEnd);
  const std::size_t headerEnd =
      header == std::string_view::npos ? header : html.find("</tr>", header);
  if (!movedColumns.empty() && headerEnd != std::string_view::npos) {
    const std::vector<CellSpan> hc = cellsOfRow(html, header, headerEnd);
    for (std::size_t i : movedColumns) {
      if (i >= hc.size()) continue;
      out.append(html.substr(copied, hc[i].open - copied));
      out += withMoveClass(html.substr(hc[i].open, hc[i].openEnd - hc[i].open));
      copied = hc[i].openEnd;
    }
  }
  out.append(html.substr(copied));
  return out;
}

}  // namespace jx::sheet
