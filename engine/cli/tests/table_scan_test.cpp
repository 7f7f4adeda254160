/*
 * Holds the direct reader of table requests, scanTableRequest, to the parser-based
 * readTableRequest. Each JSON text is first copied into padded input, then read by both, and the
 * grids must agree in size, presence and text. Where a case expects a refusal, only the direct
 * reader is asked. Apart from the number test, each text is also read with and without the second
 * thread, so that threading cannot change the outcome.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "padded_text.h"
#include "table_request.h"

namespace jx::cli {
namespace {

// Sizes are asserted first because the loops index both grids by the sizes of `scanned`. A failed
// assertion leaves only this helper, and the calling test goes on. Presence is compared apart from
// the text, so an absent cell cannot pass for one that holds an empty text.
void expectSameGrid(const sheet::Grid& scanned, const sheet::Grid& parsed) {
  ASSERT_EQ(scanned.rows(), parsed.rows());
  ASSERT_EQ(scanned.width(), parsed.width());
  for (int r = 0; r < scanned.rows(); ++r) {
    for (int c = 0; c < scanned.width(); ++c) {
      EXPECT_EQ(scanned.present(r, c), parsed.present(r, c)) << r << "," << c;
      EXPECT_EQ(scanned.text(r, c), parsed.text(r, c)) << r << "," << c;
    }
  }
}

// The flags are compared one by one, so a flag added to DisplayFlags is checked only once it has a
// line here.
void expectSameFlags(const sheet::DisplayFlags& a, const sheet::DisplayFlags& b) {
  EXPECT_EQ(a.showHeaders, b.showHeaders);
  EXPECT_EQ(a.ignoreCase, b.ignoreCase);
  EXPECT_EQ(a.ignoreWhitespace, b.ignoreWhitespace);
  EXPECT_EQ(a.showUnchangedRows, b.showUnchangedRows);
  EXPECT_EQ(a.showUnchangedColumns, b.showUnchangedColumns);
}

// With its second table read ahead on a thread (from any size) and without
// (never), the direct reader takes the same requests and gives the same grids.
void expectSameWithReadAhead(const InputText& text) {
  TableRequest alone, ahead;
  // SIZE_MAX is a threshold that no text here reaches, and 0 is one that even an empty text meets.
  const bool taken = scanTableRequest(text, alone, SIZE_MAX);
  ASSERT_EQ(scanTableRequest(text, ahead, 0), taken);
  // Both ways have refused by now, and what a refused request holds is not compared.
  if (!taken) return;
  expectSameGrid(ahead.original, alone.original);
  expectSameGrid(ahead.modified, alone.modified);
  expectSameFlags(ahead.flags, alone.flags);
}

// The arguments go in as raw JSON, which lets a case pass broken tables. `rest` follows the second
// table directly and so brings its own comma: two empty tables with `,"note":"x"` give
// {"type":"diff","original":[],"modified":[],"note":"x"}.
std::string diffOf(const std::string& original, const std::string& modified,
                   const std::string& rest = "") {
  return R"({"type":"diff","original":)" + original + R"(,"modified":)" + modified + rest + "}";
}

// The direct reader gives the usual requests exactly the grids and flags the
// parser-based reader gives them, and leaves every other request to it.
TEST(TableScan, ReadsLikeTheParserOrLeavesTheRequest) {
  struct Case {
    const char* name;
    std::string json;
    bool scanned;
  };
  // A false here does not mean broken JSON: [[01]] is malformed, but a request with an extra
  // "note" field is well formed and still left to the other reader. Among the numbers,
  // 9007199254740993 is 2^53 + 1, which a double cannot hold, so both readers have to round it
  // alike.
  const std::vector<Case> cases = {
      {"texts", diffOf(R"([["id","name"],["1","a"]])", R"([["id","name"],["1","b"]])"), true},
      {"numbers as JavaScript writes them",
       diffOf(R"([[1,-2,0.5,-0,1e21,1E-7,0.30000000000000004,123456789012345678]])",
              R"([[1.50,2e0,-0.0,0.000001,1e-7,100,9007199254740993,5e-324]])"),
       true},
      {"booleans and null", diffOf(R"([[true,false,null,"null"]])", R"([[null,true]])"), true},
      {"rows wider and narrower than the first",
       diffOf(R"([["a","b"],["c"],["d","e","f"],[]])", R"([[],["x"]])"), true},
      {"empty tables", diffOf("[]", "[]"), true},
      {"space everywhere",
       " {\n \"type\" : \"diff\" ,\t\"original\" : [ [ \"a\" , 1 ] , [ null ,true ] ] ,"
       "\r\n\"modified\":[ ] } \n",
       true},
      {"escapes and non-ASCII texts",
       diffOf(R"([["\u00e9t\u00e9","a\"b\\c\/d","\n\t","\ud83d\ude00"]])",
              "[[\"\xc3\xa9t\xc3\xa9\",\"\xf0\x9f\x98\x80\",\"0123456789abcdef\\u0000\"]]"),
       true},
      {"fields in another order, flags of every kind",
       R"({"flags":{"ignore_case":1,"always_show_header":0,"show_unchanged":"x",)"
       R"("ignore_whitespace":null,"show_unchanged_columns":-0.0e3,"other":true},)"
       R"("modified":[["b"]],"original":[["a"]],"type":"diff"})",
       true},
      {"flags of empty text and non-zero numbers",
       diffOf("[]", "[]", R"(,"flags":{"always_show_header":"","ignore_case":2e-3})"), true},
      {"an escaped field name", R"({"\u0074ype":"diff","original":[],"modified":[]})", true},
      {"another type", R"({"type":"merge","original":[],"modified":[]})", false},
      {"type not a text", R"({"type":1,"original":[],"modified":[]})", false},
      {"a field given twice", diffOf("[]", "[]", R"(,"original":[])"), false},
      {"another field", diffOf("[]", "[]", R"(,"note":"x")"), false},
      {"flags not an object", diffOf("[]", "[]", R"(,"flags":true)"), false},
      {"a flag that is an array", diffOf("[]", "[]", R"(,"flags":{"ignore_case":[]})"), false},
      {"missing modified", R"({"type":"diff","original":[]})", false},
      {"a row that is not an array", diffOf("[1]", "[]"), false},
      {"a cell that is an array", diffOf("[[[1]]]", "[]"), false},
      {"a number out of range", diffOf("[[1e400]]", "[]"), false},
      {"a leading zero", diffOf("[[01]]", "[]"), false},
      {"a bare dot", diffOf("[[1.]]", "[]"), false},
      {"a bare minus", diffOf("[[-]]", "[]"), false},
      {"a plus sign", diffOf("[[+1]]", "[]"), false},
      {"a literal run on", diffOf("[[truex]]", "[]"), false},
      {"a trailing comma", diffOf(R"([["a",]])", "[]"), false},
      {"a missing comma", diffOf(R"([["a" "b"]])", "[]"), false},
      {"a lone surrogate", diffOf(R"([["\ud83d"]])", "[]"), false},
      {"invalid UTF-8", diffOf("[[\"\xc3\x28\"]]", "[]"), false},
      {"a raw control character", diffOf("[[\"a\tb\"]]", "[]"), false},
      {"an unterminated string", R"({"type":"diff","original":[["a)", false},
      {"text after the object", diffOf("[]", "[]") + " x", false},
      {"not an object", "[]", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const InputText text = paddedText(c.json);
    expectSameWithReadAhead(text);
    TableRequest scanned;
    // This call leaves the choice of reading ahead to the reader, after the helper has tried both
    // extremes.
    ASSERT_EQ(scanTableRequest(text, scanned), c.scanned);
    if (!c.scanned) continue;
    TableRequest parsed;
    ASSERT_TRUE(readTableRequest(text, parsed));
    expectSameGrid(scanned.original, parsed.original);
    expectSameGrid(scanned.modified, parsed.modified);
    expectSameFlags(scanned.flags, parsed.flags);
  }
}

// Both readers give a number the text JavaScript writes for its value, also
// for tokens of 20 digits and more (which simdjson 3.0 reads wrongly).
TEST(TableScan, BothReadersWriteNumbersAsJavaScriptDoes) {
  struct Case {
    const char* token;
    const char* text;
  };
  // The expected texts are the shortest digits that read back as the same double, laid out by
  // JavaScript's rules. Digits are written out below 1e21, so 100000000000000000000 stays as it is
  // while 1e21 becomes "1e+21". Small values switch to an exponent below 1e-6: 0.0000001 becomes
  // "1e-7", but 0.00000112... keeps its zeros. Negative zero loses its sign.
  const std::vector<Case> cases = {
      {"0.1234567890123456789012", "0.12345678901234568"},
      {"0.01234567890123456789012", "0.012345678901234568"},
      {"0.00000112345678901234567567", "0.0000011234567890123457"},
      {"1234567890123456789012", "1.2345678901234568e+21"},
      {"100000000000000000000", "100000000000000000000"},
      {"1e21", "1e+21"},
      {"-1.50", "-1.5"},
      {"0.0000001", "1e-7"},
      {"-0", "0"},
      {"5e-324", "5e-324"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    // The token stands without quotes as the only cell of the first table, so it is read as a
    // number and found at row 0, column 0.
    const InputText text = paddedText(diffOf(std::string("[[") + c.token + "]]", "[]"));
    TableRequest scanned, parsed;
    ASSERT_TRUE(scanTableRequest(text, scanned));
    ASSERT_TRUE(readTableRequest(text, parsed));
    // Each reader is held to the written text rather than to the other reader, so a mistake they
    // share shows up too.
    EXPECT_EQ(scanned.original.text(0, 0), c.text);
    EXPECT_EQ(parsed.original.text(0, 0), c.text);
  }
}

// A table large enough that the grid grows past its first reservation.
TEST(TableScan, LargeTableMatchesTheParser) {
  std::string original = "[", modified = "[";
  for (int r = 0; r < 5000; ++r) {
    const std::string sep = r ? "," : "";
    // Row 4 becomes [4,"name 28",true,4.25], and every third row, from row 0 on, has null in place
    // of true. Each row thus mixes integers, text, a literal and a fraction.
    original += sep + "[" + std::to_string(r) + ",\"name " + std::to_string(r * 7 % 1000) + "\"," +
                (r % 3 ? "true" : "null") + "," + std::to_string(r) + ".25]";
    // The doubled backslash leaves a JSON escape in the text, so each row here has a cell that
    // must be unescaped and cannot be taken as it stands in the input.
    modified += sep + "[\"" + std::to_string(r) + "\",\"x\\ty\"]";
  }
  // The closing brackets of both tables are added only here.
  const InputText text = paddedText(diffOf(original + "]", modified + "]"));
  expectSameWithReadAhead(text);
  TableRequest scanned, parsed;
  ASSERT_TRUE(scanTableRequest(text, scanned));
  ASSERT_TRUE(readTableRequest(text, parsed));
  expectSameGrid(scanned.original, parsed.original);
  expectSameGrid(scanned.modified, parsed.modified);
}

// The second table is read ahead from where a search finds its name, a
// search that text elsewhere can mislead. What is read there counts only
// when the reading in order reaches that very name.
TEST(TableScan, ReadAheadCountsOnlyWhereTheNameReallyStands) {
  struct Case {
    const char* name;
    std::string json;
    bool scanned;
  };
  // Decoy tables hold "x" and the real second table holds "b", so a wrong hit that counted would
  // show in the cells. In the case with the name inside texts, one decoy sits behind escaped
  // quotes, and the cell "modified" is followed by a comma, not a colon. In the case with the flag
  // set to 1, the name is a genuine field name but inside another object, and the real table must
  // still be read.
  const std::vector<Case> cases = {
      {"a flag of the same name first",
       R"({"type":"diff","original":[["a"]],"flags":{"modified":[["x"]]},"modified":[["b"]]})",
       false},
      {"a flag of the same name that is no table",
       R"({"type":"diff","original":[["a"]],"flags":{"modified":1},"modified":[["b"]]})", true},
      {"the name as an object key in the first table",
       diffOf(R"([[{"modified":[["x"]]}]])", R"([["b"]])"), false},
      {"the name inside texts of the first table",
       diffOf(R"([["\"modified\":[[\"x\"]]","modified",":"]])", R"([["b"]])"), true},
      {"space before the colon", R"({"type":"diff","original":[["a"]],"modified" :	[["b"]]})",
       true},
      {"an escaped name", R"({"type":"diff","original":[["a"]],"modified":[["b"]]})", true},
      {"modified first", R"({"modified":[["b"]],"type":"diff","original":[["a"],[1]]})", true},
      {"the second table bad", diffOf(R"([["a"]])", R"([["b"],[[1]]])"), false},
      {"the second table given twice", diffOf(R"([["a"]])", R"([["b"]],"modified":[["c"]])"),
       false},
      {"the second table missing", R"({"type":"diff","original":[["a"]]})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const InputText text = paddedText(c.json);
    expectSameWithReadAhead(text);
    TableRequest ahead;
    // A threshold of 0 makes even these short texts read ahead. The helper has shown that both
    // ways agree with each other; this ties the result to the expected answer and, below, to the
    // parser's grids.
    ASSERT_EQ(scanTableRequest(text, ahead, 0), c.scanned);
    if (!c.scanned) continue;
    TableRequest parsed;
    ASSERT_TRUE(readTableRequest(text, parsed));
    expectSameGrid(ahead.original, parsed.original);
    expectSameGrid(ahead.modified, parsed.modified);
  }
}

}  // namespace
}  // namespace jx::cli
