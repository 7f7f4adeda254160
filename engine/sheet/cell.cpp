#include "cell.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace jx::sheet {

std::string numberText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0) return "0";
  // Shortest digit string that reads back as the same number.
  char buf[40];
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, value);
    if (std::strtod(buf, nullptr) == value) break;
  }
  // buf: [-]d[.ddd]e(+|-)xx
  std::string out;
  const char* p = buf;
  if (*p == '-') {
    out.push_back('-');
    ++p;
  }
  std::string digits;
  while (*p && *p != 'e') {
    if (*p != '.') digits.push_back(*p);
    ++p;
  }
  int exp10 = std::atoi(p + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int k = static_cast<int>(digits.size());
  const int n = exp10 + 1;  // value = 0.digits * 10^n
  if (k <= n && n <= 21) {
    out += digits;
    out.append(static_cast<std::size_t>(n - k), '0');
  } else if (0 < n && n <= 21) {
    out += digits.substr(0, n);
    out.push_back('.');
    out += digits.substr(n);
  } else if (-6 < n && n <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-n), '0');
    out += digits;
  } else {
    out.push_back(digits[0]);
    if (k > 1) {
      out.push_back('.');
      out += digits.substr(1);
    }
    out.push_back('e');
    out.push_back(n - 1 >= 0 ? '+' : '-');
    out += std::to_string(std::abs(n - 1));
  }
  return out;
}

std::string cellText(const Cell& cell) {
  if (const auto* s = std::get_if<std::string>(&cell)) return *s;
  if (const auto* d = std::get_if<double>(&cell)) return numberText(*d);
  if (const auto* b = std::get_if<bool>(&cell)) return *b ? "true" : "false";
  return {};
}

void Grid::beginRow() {
  open_ = true;
  cellsInRow_ = 0;
}

void Grid::addText(std::string_view text) {
  if (rows_ > 0 && cellsInRow_ >= width_) return;  // beyond the width: no part
  off_.push_back(static_cast<std::uint32_t>(arena_.size()));
  len_.push_back(static_cast<std::uint32_t>(text.size()));
  present_.push_back(1);
  arena_.append(text);
  ++cellsInRow_;
}

void Grid::addMissing() {
  if (rows_ > 0 && cellsInRow_ >= width_) return;
  off_.push_back(0);
  len_.push_back(0);
  present_.push_back(0);
  ++cellsInRow_;
}

void Grid::endRow() {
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
