#include "binary_codec.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "html_render.h"

namespace jx::sheet {
namespace {

void putU32(std::string& out, std::uint32_t v) {
  const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                     static_cast<char>(v >> 24)};
  out.append(b, 4);
}

// Length of UTF-8 text in UTF-16 code units as the WHATWG UTF-8 decoder
// (TextDecoder) produces them, each decoding error counting as one U+FFFD.
// `sawED` tells whether a 0xED byte (a possible encoded surrogate) occurs.
std::uint32_t utf16Length(std::string_view s, bool& sawED) {
  std::uint32_t n = 0;
  int needed = 0, seen = 0;
  unsigned lower = 0x80, upper = 0xBF;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (needed == 0) {
      ++i;
      if (b == 0xED) sawED = true;
      if (b <= 0x7F) {
        ++n;
      } else if (b >= 0xC2 && b <= 0xDF) {
        needed = 1;
      } else if (b == 0xED && i + 1 < s.size() && static_cast<unsigned char>(s[i]) >= 0xA0 &&
                 static_cast<unsigned char>(s[i]) <= 0xBF &&
                 (static_cast<unsigned char>(s[i + 1]) & 0xC0) == 0x80) {
        // An encoded lone surrogate: written out as U+FFFD (see appendCellText).
        ++n;
        i += 2;
      } else if (b >= 0xE0 && b <= 0xEF) {
        if (b == 0xE0) lower = 0xA0;
        if (b == 0xED) upper = 0x9F;
        needed = 2;
      } else if (b >= 0xF0 && b <= 0xF4) {
        if (b == 0xF0) lower = 0x90;
        if (b == 0xF4) upper = 0x8F;
        needed = 3;
      } else {
        ++n;
      }
      continue;
    }
    if (b < lower || b > upper) {
      // The sequence so far is one error; this byte starts over.
      needed = seen = 0;
      lower = 0x80;
      upper = 0xBF;
      ++n;
      continue;
    }
    ++i;
    lower = 0x80;
    upper = 0xBF;
    if (++seen == needed) {
      n += needed == 3 ? 2 : 1;
      needed = seen = 0;
    }
  }
  if (needed != 0) ++n;
  return n;
}

// Writes a cell text at `at` with each encoded lone surrogate (from a
// "\uD800"-style escape) replaced by U+FFFD of the same byte length, which a
// UTF-8 decoder turns into one character as utf16Length counts it. Returns
// the position after it.
char* writeCellText(char* at, std::string_view text, bool mayHaveSurrogates) {
  if (!text.empty()) std::memcpy(at, text.data(), text.size());
  char* const end = at + text.size();
  if (!mayHaveSurrogates || text.find('\xED') == std::string_view::npos) return end;
  for (char* p = at; p + 2 < end; ++p) {
    const auto b0 = static_cast<unsigned char>(p[0]);
    const auto b1 = static_cast<unsigned char>(p[1]);
    const auto b2 = static_cast<unsigned char>(p[2]);
    if (b0 == 0xED && b1 >= 0xA0 && b1 <= 0xBF && (b2 & 0xC0) == 0x80) {
      p[0] = static_cast<char>(0xEF);
      p[1] = static_cast<char>(0xBF);
      p[2] = static_cast<char>(0xBD);
      p += 2;
    }
  }
  return end;
}

char* writeU32(char* at, std::uint32_t v) {
  at[0] = static_cast<char>(v);
  at[1] = static_cast<char>(v >> 8);
  at[2] = static_cast<char>(v >> 16);
  at[3] = static_cast<char>(v >> 24);
  return at + 4;
}

// The made texts a reply writes, each once: made cells that share an index
// in DiffTable::made, or a short text (a row's action, an empty cell), share
// one entry.
class MadeTexts {
 public:
  explicit MadeTexts(const DiffTable& t) : t_(t), entryOf_(t.made.size(), kNone) {}

  // The entry of made cell `c`, added at its first use.
  std::uint32_t entry(const DiffCell& c) {
    std::uint32_t& e = entryOf_[c.source];
    if (e != kNone) return e;
    const std::string_view text = t_.made[c.source];
    if (text.size() <= 3) {
      std::uint32_t key = static_cast<std::uint32_t>(text.size()) << 24;
      for (std::size_t i = 0; i < text.size(); ++i)
        key |= static_cast<std::uint32_t>(static_cast<unsigned char>(text[i])) << (8 * i);
      const auto [it, added] =
          byShortText_.try_emplace(key, static_cast<std::uint32_t>(texts_.size()));
      if (!added) return e = it->second;
    }
    texts_.push_back(text);
    bytes_ += text.size();
    return e = static_cast<std::uint32_t>(texts_.size() - 1);
  }

  const std::vector<std::string_view>& texts() const { return texts_; }
  std::size_t bytes() const { return bytes_; }

 private:
  static constexpr std::uint32_t kNone = ~0u;
  const DiffTable& t_;
  std::vector<std::uint32_t> entryOf_;  // by index in DiffTable::made
  std::unordered_map<std::uint32_t, std::uint32_t> byShortText_;
  std::vector<std::string_view> texts_;
  std::size_t bytes_ = 0;
};

std::string errorReply(std::string_view message) {
  std::string out;
  out.push_back('\0');
  putU32(out, static_cast<std::uint32_t>(message.size()));
  out += message;
  return out;
}

}  // namespace

std::string binaryReply(const TableReply& reply) {
  if (!reply.ok) return errorReply(reply.error);
  const DiffTable& t = reply.table;
  std::size_t cells = 0, width = 2 + t.columns.size();
  MadeTexts made(t);
  std::vector<std::string> changeHtml;
  std::size_t changeBytes = 0;
  for (const DiffRow& row : t.rows) {
    cells += row.cells.size();
    width = std::max(width, row.cells.size());
    for (const DiffCell& c : row.cells) {
      if (!isMade(c)) continue;
      made.entry(c);
      const int change = t.changeOf(c);
      if (change < 0) continue;
      const CellChange& ch = t.changes[change];
      appendChangeHtml(changeHtml.emplace_back(), ch.before, ch.after, HtmlMarks::Characters);
      changeBytes += changeHtml.back().size();
    }
  }
  const std::vector<std::string_view>& texts = made.texts();
  // A made text's source word, its entry times two plus one, stays below the tags.
  if (texts.size() > (kFromOriginal >> 1)) return errorReply("the result has too many cells");
  // Everything is sized up front and written in place.
  std::string out;
  out.resize(1 + 13 * 4 + 4 + 4 * (t.rows.size() + cells) + 4 + 4 * texts.size() + 4 +
             made.bytes() + t.rows.size() + 4 + 2 * width + 4 + 4 * changeHtml.size() + 4 +
             changeBytes);
  char* at = out.data();
  *at++ = '\1';
  const Summary& s = t.summary;
  for (int v : {s.row_inserts, s.row_deletes, s.row_updates, s.row_reorders, s.col_inserts,
                s.col_deletes, s.col_updates, s.col_renames, s.col_reorders, s.row_count_initial,
                s.row_count_final, s.col_count_initial, s.col_count_final}) {
    at = writeU32(at, static_cast<std::uint32_t>(v));
  }
  at = writeU32(at, static_cast<std::uint32_t>(t.rows.size()));
  for (const DiffRow& row : t.rows) at = writeU32(at, static_cast<std::uint32_t>(row.cells.size()));
  for (const DiffRow& row : t.rows) {
    for (const DiffCell& c : row.cells) {
      at = writeU32(
          at, isMade(c) ? 2 * made.entry(c) + (t.changeOf(c) >= 0 ? kChangedText : 0) : c.source);
    }
  }
  at = writeU32(at, static_cast<std::uint32_t>(texts.size()));
  bool sawED = false;
  for (const std::string_view text : texts) at = writeU32(at, utf16Length(text, sawED));
  at = writeU32(at, static_cast<std::uint32_t>(made.bytes()));
  for (const std::string_view text : texts) at = writeCellText(at, text, sawED);
  for (const DiffRow& row : t.rows) *at++ = static_cast<char>(rowStyle(t, row));
  at = writeU32(at, static_cast<std::uint32_t>(width));
  for (const bool changed : {false, true}) {
    for (std::size_t i = 0; i < width; ++i)
      *at++ =
          static_cast<char>(i < 2 + t.columns.size() ? cellStyle(t, i, changed) : CellStyle::None);
  }
  at = writeU32(at, static_cast<std::uint32_t>(changeHtml.size()));
  bool htmlED = false;
  for (const std::string& h : changeHtml) at = writeU32(at, utf16Length(h, htmlED));
  at = writeU32(at, static_cast<std::uint32_t>(changeBytes));
  for (const std::string& h : changeHtml) at = writeCellText(at, h, htmlED);
  return out;
}

}  // namespace jx::sheet
