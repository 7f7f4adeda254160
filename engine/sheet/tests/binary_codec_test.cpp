// The binary reply form the view decodes, read back here the way the view
// reads it: summary, row widths, UTF-16 cell lengths, one text cut by them.
#include "binary_codec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "table_worker.h"

namespace jx::sheet {
namespace {

using nlohmann::json;

// UTF-8 (valid, as the codec writes it) to UTF-16 code units.
std::u16string utf16(std::string_view s) {
  std::u16string out;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte alone decides how many bytes belong to the character, and its remaining bits
    // are the top of the code point. Each continuation byte then adds six bits.
    const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
    for (int k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += n;
    // Code points above the 16-bit range become a surrogate pair. For U+1F600 the remainder is
    // 0xF600, whose upper bits give 0xD83D and whose lower ten bits give 0xDE00, so one character
    // counts as two units in the reply's lengths.
    if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

// A reply unpacked for comparison. An error reply fills only `error`. Otherwise `rows` and
// `changeHtml` have the same shape, so changeHtml[r][k] belongs to rows[r][k].
struct Decoded {
  bool ok = false;
  std::string error;
  std::vector<std::int32_t> summary;
  std::vector<std::vector<std::u16string>> rows;
  // What rows are drawn from: a style per row, per position for unchanged
  // and changed cells, and each changed cell's HTML (empty for the others).
  std::vector<std::uint8_t> rowStyles;
  std::vector<std::uint8_t> plainStyles, changedStyles;
  std::vector<std::vector<std::u16string>> changeHtml;
  std::vector<std::u16string> made;  // the reply's made texts
  std::size_t madeCells = 0;         // cells that show one
};

// Texts cut from one UTF-16 text by their lengths.
std::vector<std::u16string> cut(const std::u16string& all, const std::vector<std::uint32_t>& n) {
  std::vector<std::u16string> out;
  std::size_t at = 0;
  for (const std::uint32_t len : n) {
    // The lengths must use up the text exactly, which the check after the loop confirms. Lengths
    // 2, 0, 1 cut "abc" into "ab", "" and "c".
    EXPECT_LE(at + len, all.size());
    out.push_back(all.substr(at, len));
    at += len;
  }
  EXPECT_EQ(at, all.size());
  return out;
}

// Reads a reply as the view does; cells that name a table cell are looked up
// in `al` (the worker's alignment), as the view looks them up in its tables.
Decoded decode(const std::string& bytes, const Alignment* al = nullptr) {
  // Byte 0 is the ok flag, so the fields start at offset 1. The reads below must stay in this
  // order, because each one moves `p` to where the next field begins.
  std::size_t p = 1;
  auto u32 = [&] {
    EXPECT_LE(p + 4, bytes.size());
    std::uint32_t v = 0;
    std::memcpy(&v, bytes.data() + p, 4);  // little-endian host
    p += 4;
    return v;
  };
  Decoded d;
  if (bytes.at(0) == 0) {
    // An error reply is the flag, a byte count and the message, with nothing after it.
    const std::uint32_t n = u32();
    d.error = bytes.substr(p, n);
    EXPECT_EQ(p + n, bytes.size());
    return d;
  }
  d.ok = true;
  // The 13 summary numbers come without names, in the order that summaryOf lists them.
  for (int i = 0; i < 13; ++i) d.summary.push_back(static_cast<std::int32_t>(u32()));
  std::vector<std::uint32_t> widths(u32());
  std::size_t cells = 0;
  // Stores the width and adds it to the total in one step. The sources that follow have no count
  // of their own: widths 3 and 3 mean six source words.
  for (auto& w : widths) cells += w = u32();
  std::vector<std::uint32_t> sources(cells);
  for (auto& s : sources) s = u32();
  std::vector<std::uint32_t> lengths(u32());
  for (auto& n : lengths) n = u32();
  // This size is in UTF-8 bytes while the lengths above are in UTF-16 units, so the text is
  // converted before it is cut. An "é" is two bytes here but has length 1.
  const std::uint32_t textBytes = u32();
  const std::vector<std::u16string> made =
      cut(utf16(std::string_view(bytes).substr(p, textBytes)), lengths);
  d.made = made;
  p += textBytes;
  // One style byte per row; the number of rows is already known from the widths.
  d.rowStyles.assign(bytes.begin() + p, bytes.begin() + p + widths.size());
  p += widths.size();
  // Two style arrays of this length follow, first for unchanged cells and then for changed ones.
  // Both are indexed by a cell's position in its row.
  const std::uint32_t positions = u32();
  d.plainStyles.assign(bytes.begin() + p, bytes.begin() + p + positions);
  d.changedStyles.assign(bytes.begin() + p + positions, bytes.begin() + p + 2 * positions);
  p += 2 * positions;
  std::vector<std::uint32_t> htmlLengths(u32());
  for (auto& n : htmlLengths) n = u32();
  const std::uint32_t htmlBytes = u32();
  // The HTML is the last field, so it must end where the reply ends.
  EXPECT_EQ(p + htmlBytes, bytes.size());
  const std::vector<std::u16string> html =
      cut(utf16(std::string_view(bytes).substr(p, htmlBytes)), htmlLengths);
  std::size_t cell = 0, next = 0, nextHtml = 0;
  auto lookup = [&](const Grid& g, std::uint32_t i) {
    EXPECT_GT(g.width(), 0);
    // Table cells are numbered row by row. In a grid of width 5, index 7 is row 1, column 2.
    return utf16(g.text(static_cast<int>(i / g.width()), static_cast<int>(i % g.width())));
  };
  for (std::uint32_t w : widths) {
    auto& row = d.rows.emplace_back();
    auto& rowHtml = d.changeHtml.emplace_back();
    for (std::uint32_t k = 0; k < w; ++k) {
      // Each cell has one source word. Its tag bits say whether the text comes from the original
      // table, the modified table or the reply's made texts, and the rest says which one.
      const std::uint32_t source = sources[cell++];
      const std::uint32_t index = source & ~kSourceTag;
      rowHtml.emplace_back();
      // Without an alignment, a word that names a table cell falls through to the last branch and
      // fails the tag check there. Replies with table cells therefore need `al`.
      if ((source & kSourceTag) == kFromOriginal && al) {
        row.push_back(lookup(al->a, index));
      } else if ((source & kSourceTag) == kFromModified && al) {
        row.push_back(lookup(al->b, index));
      } else {
        EXPECT_EQ(source & kSourceTag, kMadeText);
        // For made texts the lowest bit is not part of the entry number, so it is shifted out.
        const std::uint32_t entry = source >> 1;
        EXPECT_LT(entry, made.size());
        // Entries come in order of first use.
        EXPECT_LE(entry, next);
        // `next` is the number of entries seen so far. Entries 0, 1, 0, 2 pass, while 0, 2 fails
        // at the 2 because entry 1 has not appeared yet.
        if (entry == next) ++next;
        ++d.madeCells;
        row.push_back(made.at(entry));
        // Only changed cells take an HTML piece, and they take them in cell order, so no index is
        // sent for them.
        if (source & kChangedText) {
          EXPECT_LT(nextHtml, html.size());
          rowHtml.back() = html[nextHtml++];
        }
      }
    }
  }
  // Both lists must be used up, so a text or an HTML piece that no cell shows fails here.
  EXPECT_EQ(next, made.size());
  EXPECT_EQ(nextHtml, html.size());
  return d;
}

// Quotes stay as they are, since drawn() puts this text between tags and not inside attributes.
std::u16string escaped(const std::u16string& text) {
  std::u16string out;
  for (const char16_t c : text) {
    if (c == u'&')
      out += u"&amp;";
    else if (c == u'<')
      out += u"&lt;";
    else if (c == u'>')
      out += u"&gt;";
    else
      out += c;
  }
  return out;
}

// The table drawn from a decoded reply, as the view draws it.
std::u16string drawn(const Decoded& d) {
  // A row style is an index into this list and a cell style an index into the next one. Style 0
  // means no class attribute.
  static const char16_t* const kRow[] = {nullptr, u"index",  u"spec", u"header", u"gap",
                                         u"add",  u"remove", u"move", u"modify"};
  static const char16_t* const kCell[] = {nullptr,   u"index",      u"add",          u"remove",
                                          u"modify", u"add modify", u"remove modify"};
  std::u16string out = u"<table>\n<thead>\n";
  bool inBody = false;
  for (std::size_t r = 0; r < d.rows.size(); ++r) {
    const std::uint8_t style = d.rowStyles[r];
    // Styles 1 to 3 keep a row in the table head. The first row with another style opens the body,
    // and rows after it stay there whatever their style.
    const bool head = style >= 1 && style <= 3;
    if (!head && !inBody) {
      out += u"</thead>\n<tbody>\n";
      inBody = true;
    }
    out += kRow[style] ? u"<tr class=\"" + std::u16string(kRow[style]) + u"\">" : u"<tr>";
    const std::u16string tag = style == 3 ? u"th" : u"td";
    for (std::size_t k = 0; k < d.rows[r].size(); ++k) {
      // A cell counts as changed when it has HTML of its own. That HTML goes in as it is, while
      // plain text is escaped first.
      const bool changed = !d.changeHtml[r][k].empty();
      const std::uint8_t cell = (changed ? d.changedStyles : d.plainStyles).at(k);
      out += u"<" + tag;
      if (kCell[cell]) out += u" class=\"" + std::u16string(kCell[cell]) + u"\"";
      out += u">" + (changed ? d.changeHtml[r][k] : escaped(d.rows[r][k])) + u"</" + tag + u">";
    }
    out += u"</tr>\n";
  }
  // A table without body rows still gets an empty body, so both sections are written in either
  // case.
  if (!inBody) out += u"</thead>\n<tbody>\n";
  return out + u"</tbody>\n</table>\n";
}

// Lists the counters in the order the binary form writes them. A new or moved counter has to
// change here and in decode's count of 13 together; a name missing from the JSON throws.
std::vector<std::int32_t> summaryOf(const json& s) {
  std::vector<std::int32_t> out;
  for (const char* name :
       {"row_inserts", "row_deletes", "row_updates", "row_reorders", "col_inserts", "col_deletes",
        "col_updates", "col_renames", "col_reorders", "row_count_initial", "row_count_final",
        "col_count_initial", "col_count_final"}) {
    out.push_back(s.at(name).get<std::int32_t>());
  }
  return out;
}

TEST(BinaryReply, SaysWhatTheJsonReplySaysForEverySharedCase) {
  std::ifstream in(JX_SHEET_CASES);
  for (const json& c : json::parse(in)["cases"]) {
    SCOPED_TRACE(c["name"].get<std::string>());
    // One worker per reply form, kept for all steps of a case, because a "render" step uses the
    // alignment left by an earlier "diff".
    TableWorker jsonWorker, binaryWorker;
    for (const json& step : c["steps"]) {
      const std::string request = step["request"].dump();
      const json expected = json::parse(jsonWorker.handleJson(request));
      auto bytes = std::make_unique<char[]>(request.size());
      std::memcpy(bytes.get(), request.data(), request.size());
      const std::string reply =
          binaryWorker.consumeJsonBinaryReply(std::move(bytes), request.size());
      // Decoding happens before the next step, since another "diff" would replace the alignment
      // that the cells refer to.
      const Decoded got = decode(reply, binaryWorker.alignment());
      // Only an error reply has "t"; its message is in "d". The case then goes on with its next
      // step on the same workers.
      if (expected.contains("t")) {
        EXPECT_FALSE(got.ok);
        EXPECT_EQ(got.error, expected["d"].get<std::string>());
        continue;
      }
      ASSERT_TRUE(got.ok);
      EXPECT_EQ(got.summary, summaryOf(expected["summary"]));
      // Rows drawn from the reply's styles are the engine's own HTML.
      EXPECT_TRUE(drawn(got) == utf16(expected["html"].get<std::string>()));
      ASSERT_EQ(got.rows.size(), expected["output"].size());
      for (std::size_t r = 0; r < got.rows.size(); ++r) {
        const json& row = expected["output"][r];
        ASSERT_EQ(got.rows[r].size(), row.size()) << "row " << r;
        for (std::size_t k = 0; k < row.size(); ++k) {
          EXPECT_TRUE(got.rows[r][k] == utf16(row[k].get<std::string>())) << r << "," << k;
        }
      }
    }
  }
}

TEST(BinaryReply, MadeTextsCountUtf16UnitsAndLoneSurrogatesBecomeOneReplacement) {
  struct Case {
    const char* cell;      // as written in the request's JSON
    std::u16string shown;  // as the view gets it in a changed cell
  };
  // The escapes reach the engine undecoded. A proper pair stays one character of two units, while
  // a lone high or low half becomes U+FFFD. The text with a NUL is given its length, as the
  // literal would otherwise end at the NUL.
  const std::vector<Case> cases = {
      {"plain", u"plain"},
      {"caf\\u00e9", u"caf\u00e9"},
      {"\\u2192x", u"\u2192x"},
      {"\\ud83d\\ude00!", u"\U0001F600!"},
      {"a\\ud800b", u"a\uFFFDb"},
      {"\\udc00", u"\uFFFD"},
      {"x\\u0000y", std::u16string(u"x\0y", 3)},
  };
  for (const Case& c : cases) {
    const std::string cell = std::string("\"") + c.cell + "\"";
    // Both rows have the key "1", so they pair up and the second column becomes a changed cell,
    // such as "plain->=" for the first case.
    const std::string request = "{\"type\":\"diff\",\"original\":[[\"k\",\"v\"],[\"1\"," + cell +
                                "]],\"modified\":[[\"k\",\"v\"],[\"1\",\"=\"]],\"flags\":{}}";
    auto bytes = std::make_unique<char[]>(request.size());
    std::memcpy(bytes.get(), request.data(), request.size());
    TableWorker worker;
    const std::string reply = worker.consumeJsonBinaryReply(std::move(bytes), request.size());
    const Decoded got = decode(reply, worker.alignment());
    ASSERT_TRUE(got.ok) << c.cell;
    ASSERT_FALSE(got.rows.empty());
    // The changed cell is "old", the separator, then "=".
    const std::u16string& changed = got.rows.back().back();
    EXPECT_TRUE(changed.substr(0, c.shown.size()) == c.shown) << c.cell;
    EXPECT_EQ(changed.back(), u'=') << c.cell;
  }
}

TEST(BinaryReply, EachMadeTextIsWrittenOnce) {
  // Three changed rows of five columns: the unchanged columns show as "...",
  // and each row's action is "->".
  std::string original = "[[\"k\",\"a\",\"b\",\"c\",\"d\"]", modified = original;
  for (int r = 1; r <= 3; ++r) {
    const std::string k = std::to_string(r);
    original += ",[\"" + k + "\",\"x\",\"y\",\"z\",\"old" + k + "\"]";
    modified += ",[\"" + k + "\",\"x\",\"y\",\"z\",\"new" + k + "\"]";
  }
  // Both table texts still lack their outer closing bracket, which is added here.
  const std::string request = "{\"type\":\"diff\",\"original\":" + original +
                              "],\"modified\":" + modified + "],\"flags\":{}}";
  auto bytes = std::make_unique<char[]>(request.size());
  std::memcpy(bytes.get(), request.data(), request.size());
  TableWorker worker;
  const std::string reply = worker.consumeJsonBinaryReply(std::move(bytes), request.size());
  const Decoded got = decode(reply, worker.alignment());
  ASSERT_TRUE(got.ok);
  std::vector<std::u16string> sorted = got.made;
  std::sort(sorted.begin(), sorted.end());
  // Sorting puts equal texts side by side, so looking at neighbours is enough to find a repeat.
  EXPECT_TRUE(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end());
  EXPECT_EQ(std::count(got.made.begin(), got.made.end(), u"..."), 1);
  EXPECT_EQ(std::count(got.made.begin(), got.made.end(), u"->"), 1);
  // `madeCells` counts cells and `made` counts texts, so the difference is how often a text was
  // used again. Mostly "..." and "->" account for it here.
  EXPECT_GT(got.madeCells, got.made.size() + 6);
  EXPECT_TRUE(got.rows.back().back() == u"old3->new3");
}

TEST(BinaryReply, ErrorsCarryTheirMessage) {
  TableReply reply;
  // A new TableReply has ok false, so setting the message is enough to make it an error.
  reply.error = "original and modified must be arrays";
  const Decoded got = decode(binaryReply(reply));
  EXPECT_FALSE(got.ok);
  EXPECT_EQ(got.error, reply.error);
}

}  // namespace
}  // namespace jx::sheet
