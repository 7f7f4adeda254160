#include "json_scan.h"

#include <simdjson.h>

#include <algorithm>
#include <cstring>

namespace jx::cli::json_scan {
namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The four hex digits of a \u escape at `p`, or -1.
long hex4(const char* p, const char* end) {
  if (end - p < 4) return -1;
  long v = 0;
  for (int i = 0; i < 4; ++i) {
    const int d = hexDigit(p[i]);
    if (d < 0) return -1;
    v = v * 16 + d;
  }
  return v;
}

// The opening quote of the first field name `name` whose ':' comes at or
// after `from` (the name itself lies after `begin`), and that ':'. Found by
// its ':' alone, so text inside a string can pass for it: the table read
// from there counts only when the sequential reading meets that very name.
const char* findFieldName(const char* begin, const char* from, const char* end,
                          std::string_view name, const char*& colon) {
  const auto quoted = static_cast<std::ptrdiff_t>(name.size() + 2);
  for (const char* p = from; (p = static_cast<const char*>(std::memchr(p, ':', end - p)));) {
    colon = p++;
    const char* q = colon;
    while (q > begin && json_scan::isSpace(q[-1])) --q;
    if (q - begin >= quoted && q[-1] == '"' && q[-quoted] == '"' &&
        std::memcmp(q - quoted + 1, name.data(), name.size()) == 0) {
      return q - quoted;
    }
  }
  return nullptr;
}

char* putUtf8(char* out, long cp) {
  if (cp < 0x80) {
    *out++ = static_cast<char>(cp);
  } else if (cp < 0x800) {
    *out++ = static_cast<char>(0xc0 | (cp >> 6));
    *out++ = static_cast<char>(0x80 | (cp & 0x3f));
  } else if (cp < 0x10000) {
    *out++ = static_cast<char>(0xe0 | (cp >> 12));
    *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
    *out++ = static_cast<char>(0x80 | (cp & 0x3f));
  } else {
    *out++ = static_cast<char>(0xf0 | (cp >> 18));
    *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
    *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
    *out++ = static_cast<char>(0x80 | (cp & 0x3f));
  }
  return out;
}

}  // namespace

const char* readEscaped(const char* start, const char* p, const char* end, bool nonAscii,
                        Unescaped& unescaped, std::string_view& text) {
  char* const begin = unescaped.next();
  char* out = std::copy(start, p, begin);
  for (;;) {
    const char* stop = stringStop(p, nonAscii);
    if (stop >= end) return nullptr;
    out = std::copy(p, stop, out);
    p = stop;
    if (*p == '"') break;
    if (*p != '\\' || end - p < 2) return nullptr;
    const char e = p[1];
    p += 2;
    switch (e) {
      case '"':
      case '\\':
      case '/':
        *out++ = e;
        break;
      case 'b':
        *out++ = '\b';
        break;
      case 'f':
        *out++ = '\f';
        break;
      case 'n':
        *out++ = '\n';
        break;
      case 'r':
        *out++ = '\r';
        break;
      case 't':
        *out++ = '\t';
        break;
      case 'u': {
        long cp = hex4(p, end);
        if (cp < 0 || (cp >= 0xdc00 && cp <= 0xdfff)) return nullptr;
        p += 4;
        if (cp >= 0xd800 && cp <= 0xdbff) {
          if (end - p < 2 || p[0] != '\\' || p[1] != 'u') return nullptr;
          const long low = hex4(p + 2, end);
          if (low < 0xdc00 || low > 0xdfff) return nullptr;
          cp = 0x10000 + ((cp - 0xd800) << 10) + (low - 0xdc00);
          p += 6;
        }
        out = putUtf8(out, cp);
        break;
      }
      default:
        return nullptr;
    }
  }
  // Escapes are ASCII: the raw text is valid exactly when the string is.
  if (nonAscii && !validUtf8(start, p)) return nullptr;
  text = std::string_view(begin, static_cast<std::size_t>(out - begin));
  unescaped.keep(out);
  return p + 1;
}

bool validUtf8(const char* begin, const char* end) {
  return simdjson::validate_utf8(begin, static_cast<std::size_t>(end - begin));
}

const char* findFieldAhead(const char* from, const char* end, std::string_view name,
                           const char*& colon) {
  const char* near = from + (end - from) * 3 / 8;
  const char* found = findFieldName(from, near, end, name, colon);
  return found != nullptr ? found : findFieldName(from, from, near, name, colon);
}

}  // namespace jx::cli::json_scan
