#include "csv_table.h"

#include <cstring>

namespace jx::cli {

char delimiterFor(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos) return '\0';
  std::string ext(path.substr(dot + 1));
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  if (ext == "csv") return ',';
  if (ext == "tsv" || ext == "tab") return '\t';
  return '\0';
}

bool readDelimited(std::string_view text, char delimiter, sheet::Grid& grid, std::string& error) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  grid = sheet::Grid();
  grid.reserve(0, text.size());
  std::string field;
  std::size_t i = 0, line = 1;
  const std::size_t n = text.size();
  while (i < n) {
    grid.beginRow();
    for (;;) {
      if (i < n && text[i] == '"') {
        // Quoted: runs up to the closing quote; "" stands for one quote.
        const std::size_t openedOn = line;
        field.clear();
        ++i;
        for (;;) {
          const char* q = static_cast<const char*>(std::memchr(text.data() + i, '"', n - i));
          if (!q) {
            error = "a quoted field opened on line " + std::to_string(openedOn) + " is not closed";
            return false;
          }
          const std::size_t at = q - text.data();
          for (std::size_t k = i; k < at; ++k) line += text[k] == '\n';
          field.append(text.data() + i, at - i);
          i = at + 1;
          if (i < n && text[i] == '"') {
            field.push_back('"');
            ++i;
            continue;
          }
          break;
        }
        grid.addText(field);
        if (i < n && text[i] != delimiter && text[i] != '\n' && text[i] != '\r') {
          error = "unexpected text after a closing quote on line " + std::to_string(line);
          return false;
        }
      } else {
        std::size_t end = i;
        while (end < n && text[end] != delimiter && text[end] != '\n' && text[end] != '\r') ++end;
        grid.addText(text.substr(i, end - i));
        i = end;
      }
      if (i < n && text[i] == delimiter) {
        ++i;
        continue;
      }
      break;
    }
    grid.endRow();
    if (grid.rows() == 1) {
      // Room for as many rows as the text could hold at the first row's size.
      const std::size_t width = grid.width() > 0 ? grid.width() : 1;
      grid.reserve(width * (n / (i + 1) + 16), 0);
    }
    if (i < n && text[i] == '\r') ++i;
    if (i < n && text[i] == '\n') ++i;
    ++line;
  }
  return true;
}

}  // namespace jx::cli
