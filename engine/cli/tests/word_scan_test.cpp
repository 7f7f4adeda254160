/*
 * Holds scanWordRequest, with and without its second thread, to the ids that readWordRequest
 * gives. Ids are compared as plain numbers, so the order of numbering matters and not just which
 * keys are equal. For a = x, y, x and b = y, z, x both readers must give 0, 1, 0 and 1, 2, 0 with
 * a key count of 3.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "padded_text.h"
#include "word_request.h"

namespace jx::cli {
namespace {

// With "b" read ahead on a thread (from any size) and without (never), the
// direct reader takes the same requests and gives the same ids.
void expectSameWithReadAhead(const InputText& text) {
  WordRequest alone, ahead;
  const bool taken = scanWordRequest(text, alone, SIZE_MAX);
  // On its own, the thread numbers y, z, x of the plain case as 0, 1, 2; these must come out as 1,
  // 2, 0 once joined to the ids of "a".
  ASSERT_EQ(scanWordRequest(text, ahead, 0), taken);
  if (!taken) return;
  EXPECT_EQ(ahead.a, alone.a);
  EXPECT_EQ(ahead.b, alone.b);
  EXPECT_EQ(ahead.keyCount, alone.keyCount);
}

// The direct reader takes the usual requests and numbers their keys exactly
// as the parser-based reader does; it leaves every other request to that
// reader (and so to the full parser).
TEST(WordScan, NumbersKeysLikeTheParserOrLeavesTheRequest) {
  struct Case {
    const char* name;
    std::string json;
    bool scanned;
  };
  // With the digit added, two such keys first differ in their 41st byte, so comparing only their
  // beginnings would merge them.
  const std::string longKey(40, 'k');
  const std::vector<Case> cases = {
      {"plain", R"({"a":["x","y","x"],"b":["y","z","x"]})", true},
      {"spaces", " {\n \"a\" : [ \"x\" ,\t\"y\" ] ,\r\n \"b\" : [ ] } \n", true},
      {"empty sides", R"({"a":[],"b":[]})", true},
      {"empty key", R"({"a":["",""],"b":["","x"]})", true},
      {"lengths 7 to 17 share heads",
       R"({"a":["abcdefg","abcdefgh","abcdefghi","abcdefghijklmnop","abcdefghijklmnopq"],)"
       R"("b":["abcdefghijklmnopq","abcdefghijklmnopr","abcdefgh","abcdefgh\u0000"]})",
       true},
      {"long keys differing late",
       "{\"a\":[\"" + longKey + "1\",\"" + longKey + "2\"],\"b\":[\"" + longKey + "2\"]}", true},
      {"escapes equal their characters",
       R"({"a":["\u00e9t\u00E9","\"q\"","a\/b","\\","\b\f\n\r\t"],)"
       R"("b":["été","\u0022q\u0022","a/b","\u005c","\u0008\u000c\u000a\u000d\u0009"]})",
       true},
      {"surrogate pair", R"({"a":["\ud83d\ude00"],"b":["😀","\uD83D\uDE00x"]})", true},
      {"nul escape", R"({"a":["\u0000","a\u0000"],"b":["a"]})", true},
      {"new keys in b among old ones",
       R"({"a":["x","y"],"b":["z","y","w","z","x","\u00e9","q\n"]})", true},
      {"b's name inside keys of a", R"({"a":["b",":","\"b\":[\"x\"]"],"b" :["b"]})", true},
      {"lone high surrogate", R"({"a":["\ud83d"],"b":[]})", false},
      {"lone low surrogate", R"({"a":["\ude00"],"b":[]})", false},
      {"unknown escape", R"({"a":["\x"],"b":[]})", false},
      {"short unicode escape", R"({"a":["\u12"],"b":[]})", false},
      {"raw control character", "{\"a\":[\"x\ty\"],\"b\":[]}", false},
      {"non-ASCII keys",
       "{\"a\":[\"\xc3\xa9\",\"\xe2\x82\xac"
       "0123456789abcdef\xf0\x9f\x98\x80\"],"
       "\"b\":[\"\xc3\xa9\\n\",\"\\u00e9\"]}",
       true},
      {"invalid UTF-8", "{\"a\":[\"\xc3\x28\"],\"b\":[]}", false},
      {"invalid UTF-8 after 16 bytes", "{\"a\":[\"0123456789abcdefgh\xff\"],\"b\":[]}", false},
      {"invalid UTF-8 before an escape", "{\"a\":[\"\xe2\x82\\n\"],\"b\":[]}", false},
      {"invalid UTF-8 after an escape", "{\"a\":[\"\\n\xc0\xaf\"],\"b\":[]}", false},
      {"invalid UTF-8 between keys", "{\"a\":[\"x\",\xa0\"y\"],\"b\":[]}", false},
      {"number key", R"({"a":[1],"b":[]})", false},
      {"b before a", R"({"b":["x"],"a":["y"]})", false},
      {"extra field", R"({"a":["x"],"b":["y"],"c":1})", false},
      {"escaped field name", R"({"\u0061":["x"],"b":["y"]})", false},
      {"missing b", R"({"a":["x"]})", false},
      {"trailing comma", R"({"a":["x",],"b":[]})", false},
      {"unterminated string", R"({"a":["x)", false},
      {"unterminated array", R"({"a":["x")", false},
      {"text after the object", R"({"a":[],"b":[]} x)", false},
      {"two objects", R"({"a":[],"b":[]}{})", false},
      {"not an object", R"(["a","b"])", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const InputText text = paddedText(c.json);
    expectSameWithReadAhead(text);
    WordRequest scanned;
    ASSERT_EQ(scanWordRequest(text, scanned), c.scanned);
    if (!c.scanned) continue;
    // The parser owns the buffer of unescaped keys that readWordRequest's table refers to while it
    // runs. The ids are plain numbers and do not depend on it afterwards.
    simdjson::ondemand::parser parser;
    WordRequest parsed;
    ASSERT_TRUE(readWordRequest(parser, text, parsed));
    EXPECT_EQ(scanned.a, parsed.a);
    EXPECT_EQ(scanned.b, parsed.b);
    EXPECT_EQ(scanned.keyCount, parsed.keyCount);
  }
}

// Many keys: the table grows while lookups are in flight, and keys that hash
// alike in their first 16 bytes still get their own ids.
TEST(WordScan, ManyKeysMatchTheParser) {
  std::string json = "{\"a\":[";
  for (int i = 0; i < 20000; ++i) {
    // Every third key starts with sixteen w's, so those keys differ only after their first 16
    // bytes. Every eleventh ends in a JSON escape and has to be unescaped. Numbers start again
    // after 7000, so old keys return and must find their ids: i = 1 and i = 7001 both give "ww1".
    json += (i ? ",\"" : "\"") + std::string(i % 3 == 0 ? 16 : 2, 'w') + std::to_string(i % 7000) +
            (i % 11 == 0 ? "\\n" : "") + "\"";
  }
  json += "],\"b\":[";
  // These keys are digits alone and the ones in "a" start with w, so no key is shared and every id
  // in "b" comes after those of "a". Each key occurs at least twice.
  for (int i = 0; i < 20000; ++i) json += (i ? ",\"" : "\"") + std::to_string(i % 9000) + "\"";
  json += "]}";
  const InputText text = paddedText(json);
  expectSameWithReadAhead(text);
  WordRequest scanned, parsed;
  ASSERT_TRUE(scanWordRequest(text, scanned));
  simdjson::ondemand::parser parser;
  ASSERT_TRUE(readWordRequest(parser, text, parsed));
  EXPECT_EQ(scanned.a, parsed.a);
  EXPECT_EQ(scanned.b, parsed.b);
  EXPECT_EQ(scanned.keyCount, parsed.keyCount);
}

}  // namespace
}  // namespace jx::cli
