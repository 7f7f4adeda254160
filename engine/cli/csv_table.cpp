#include "csv_table.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace jx::cli {
namespace {

// How far from the start a NUL byte marks a file as no text.
constexpr std::size_t kBinaryProbe = 1 << 16;

// Position of the first delimiter, CR or LF at or after `i`; the text's size when there is none.
std::size_t fieldEnd(std::string_view text, std::size_t i, char delimiter) {
  const char* s = text.data();
  const std::size_t n = text.size();
#if defined(__SSE2__)
  const __m128i stops[] = {_mm_set1_epi8(delimiter), _mm_set1_epi8('\n'), _mm_set1_epi8('\r')};
  for (; i + 16 <= n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i hit =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, stops[0]), _mm_cmpeq_epi8(v, stops[1])),
                     _mm_cmpeq_epi8(v, stops[2]));
    if (const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit))) {
      return i + static_cast<std::size_t>(__builtin_ctz(mask));
    }
  }
#endif
  while (i < n && s[i] != delimiter && s[i] != '\n' && s[i] != '\r') ++i;
  return i;
}

}  // namespace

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
  // Text files hold no NUL: a picture or an archive renamed .csv is refused, not read as rows.
  if (std::memchr(text.data(), '\0', std::min<std::size_t>(text.size(), kBinaryProbe)) != nullptr) {
    error = "not a text file (a NUL byte near the start)";
    return false;
  }
  grid = sheet::Grid();
  grid.reserve(0, text.size());
  std::string field;
  std::size_t i = 0, line = 1;
  const std::size_t n = text.size();
  while (i < n) {
    __builtin_prefetch(text.data() + i + 4096);  // the text a few rows on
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
        const std::size_t end = fieldEnd(text, i, delimiter);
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
