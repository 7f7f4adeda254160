/*
 * Checks the JSON side of the worker, from request text to reply text. Bad requests must come back
 * as records with "e" in t and the message in d, not as exceptions. The string tests call the
 * reader and writer directly and compare exact bytes. The last test makes several calls on one
 * worker, because render takes no tables and depends on what the diff before it left behind.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "json_text.h"
#include "table_worker.h"

namespace jx::sheet {
namespace {

using nlohmann::json;

TEST(Requests, MalformedRequestsAreErrorReplies) {
  struct Case {
    std::string request, error;
  };
  // Offsets count bytes from 0. In the unclosed array 30 is the length of the whole text, where a
  // ',' or ']' is still awaited; in the case with trailing text 44 is the x, the space before it
  // being skipped.
  const std::vector<Case> cases = {
      {"", "invalid JSON: empty request"},
      {"[1]", "the request must be a JSON object"},
      {"{\"type\":\"diff\",\"original\":[[1]", "invalid JSON: expected ',' or ']' at offset 30"},
      {"{\"type\":\"frobnicate\"}", "unknown request type: frobnicate"},
      {"{\"original\":[],\"modified\":[]}", "the request has no type"},
      {"{\"type\":\"diff\",\"original\":[],\"modified\":[]} x",
       "invalid JSON: unexpected text after the request at offset 44"},
      {"{\"type\":\"diff\",\"original\":{},\"modified\":[]}",
       "original and modified must be arrays"},
  };
  for (const Case& c : cases) {
    TableWorker w;
    const json reply = json::parse(w.handleJson(c.request));
    EXPECT_EQ(reply["t"], "e") << c.request;
    EXPECT_EQ(reply["d"], c.error) << c.request;
  }
}

// An empty array counts as true, as in JavaScript, while 0 and null count as false. The unknown
// key "other" must be skipped together with its nested value.
TEST(Requests, FlagsFollowJavaScriptTruthiness) {
  ParsedRequest r;
  std::string error;
  ASSERT_TRUE(parseRequest(
      R"({"type":"render","flags":{"always_show_header":0,"ignore_case":"yes",)"
      R"("ignore_whitespace":null,"show_unchanged":[],"show_unchanged_columns":1,"other":{"a":[1,{"b":2}]}}})",
      r, error))
      << error;
  // Headers are shown by default, so false here shows that the 0 was read and not ignored.
  EXPECT_FALSE(r.flags.showHeaders);
  EXPECT_TRUE(r.flags.ignoreCase);
  EXPECT_FALSE(r.flags.ignoreWhitespace);
  EXPECT_TRUE(r.flags.showUnchangedRows);
  EXPECT_TRUE(r.flags.showUnchangedColumns);
}

TEST(Requests, MissingFlagsUseTheDefaults) {
  ParsedRequest r;
  std::string error;
  ASSERT_TRUE(parseRequest(R"({"type":"render"})", r, error));
  EXPECT_TRUE(r.flags.showHeaders);
  EXPECT_FALSE(r.flags.ignoreCase || r.flags.ignoreWhitespace || r.flags.showUnchangedRows);
}

TEST(JsonText, EscapesAndLoneSurrogatesRoundTrip) {
  JsonReader in(R"("a\"b\\c\n\u00e9\ud83d\ude00\udc00")");
  std::string s;
  ASSERT_TRUE(in.readString(s));
  std::string out;
  appendJsonString(out, s);
  EXPECT_EQ(out, "\"a\\\"b\\\\c\\n\xC3\xA9\xF0\x9F\x98\x80\\udc00\"");
}

// Runs of plain bytes are found sixteen at a time: a byte to escape at a block's
// first or last place, past a block, or in the tail after the last block.
TEST(JsonText, EscapesFoundAtEveryPlaceOfALongText) {
  struct Case {
    std::string text, json;
  };
  const std::string block = "0123456789abcdef";
  // In order: two full blocks with nothing to escape, a quote at byte 15, a backslash at byte 16,
  // a control byte inside the first block, a tab at byte 34 after a two-byte character, and a
  // control byte at 26 in the tail.
  const std::vector<Case> cases = {
      {block + block, "\"" + block + block + "\""},
      {"0123456789abcde\"" + block, "\"0123456789abcde\\\"" + block + "\""},
      {block + "\\" + block, "\"" + block + "\\\\" + block + "\""},
      {"abc\x01\x7f" + block, "\"abc\\u0001\x7f" + block + "\""},
      {block + "\xC3\xA9" + block + "\t", "\"" + block + "\xC3\xA9" + block + "\\t\""},
      {block + "0123456789\x01", "\"" + block + "0123456789\\u0001\""},
  };
  for (const Case& c : cases) {
    std::string out;
    appendJsonString(out, c.text);
    EXPECT_EQ(out, c.json) << c.text;
  }
}

// Texts shorter than 16 bytes are checked from overlapping loads: each byte that needs care,
// and the plain bytes next to the limits, at every place of texts of 1 to 20 bytes.
TEST(JsonText, EveryPlaceOfAShortTextIsChecked) {
  struct Special {
    std::string raw, json;
  };
  // The plain neighbours catch a comparison that is off by one: the space 0x20 follows 0x1f, ! and
  // # enclose the quote 0x22, and [ and ] enclose the backslash 0x5C. The zero byte needs the
  // counted constructor, since a literal would end before it.
  const std::vector<Special> specials = {
      {"\"", "\\\""},
      {"\\", "\\\\"},
      {"\x01", "\\u0001"},
      {"\x1f", "\\u001f"},
      {std::string(1, '\0'), "\\u0000"},
      {"\xC3\xA9", "\xC3\xA9"},
      {"\xFF", "\\ufffd"},
      {" ", " "},
      {"\x7f", "\x7f"},
      {"!", "!"},
      {"#", "#"},
      {"[", "["},
      {"]", "]"},
  };
  for (std::size_t length = 1; length <= 20; ++length) {
    for (std::size_t at = 0; at < length; ++at) {
      for (const Special& c : specials) {
        // The filler leaves room for one byte, so with the two-byte é the text is one byte longer
        // than length.
        const std::string before(at, 'x'), after(length - at - 1, 'y');
        std::string out;
        appendJsonString(out, before + c.raw + after);
        EXPECT_EQ(out, "\"" + before + c.json + after + "\"") << length << " " << at;
      }
    }
  }
}

TEST(JsonText, InvalidUtf8IsReplacedInReplies) {
  std::string out;
  // 0xFF can never occur in UTF-8 and 0xC3 lacks its second byte; each gets its own replacement.
  appendJsonString(out, std::string("a\xFF\xC3", 3));
  EXPECT_EQ(out, "\"a\\ufffd\\ufffd\"");
  EXPECT_NO_THROW(json::parse(out));
}

TEST(JsonText, DeepNestingAnywhereInARequestIsReadWithoutRecursion) {
  // The request reader keeps its own stack: no depth crashes it.
  const std::string deep = std::string(1000000, '[') + std::string(1000000, ']');
  struct Case {
    std::string request, error;
  };
  // A render request parses without tables, but these workers have had no diff to render from,
  // hence the message about original and modified. Reaching it shows that the deep value was
  // skipped and the rest of the request read.
  const std::vector<Case> cases = {
      {"{\"x\":" + deep + ",\"type\":\"render\"}", "original and modified must be arrays"},
      {"{\"type\":" + deep + "}", "the request has no type"},
      {"{\"type\":\"diff\",\"original\":" + deep + ",\"modified\":[]}",
       "table cells must be text, numbers or booleans"},
      {"{\"type\":\"diff\",\"original\":[[\"a\"," + deep + "]],\"modified\":[]}",
       "table cells must be text, numbers or booleans"},
      {"{\"type\":\"render\",\"flags\":{\"ignore_case\":" + deep + "}}",
       "original and modified must be arrays"},
      {"{\"type\":\"diff\",\"original\":" + std::string(1000000, '['), ""},
  };
  for (const Case& c : cases) {
    TableWorker w;
    const json reply = json::parse(w.handleJson(c.request));
    EXPECT_EQ(reply["t"], "e") << c.request.substr(0, 40);
    // The array that is never closed has no expected message, so only the error type is checked
    // for it.
    if (!c.error.empty()) EXPECT_EQ(reply["d"], c.error) << c.request.substr(0, 40);
  }
}

TEST(Worker, RenderReusesTheAlignmentAndADiffReplacesIt) {
  TableWorker w;
  DisplayFlags f;
  f.showUnchangedRows = true;
  TableReply first = w.diff(Table{{Cell{"k"}}, {Cell{"a"}}}, Table{{Cell{"k"}}, {Cell{"b"}}}, f);
  ASSERT_TRUE(first.ok);
  TableReply again = w.render(f);
  ASSERT_TRUE(again.ok);
  // render gets only the flags, so equal rows must come from the alignment that diff kept.
  EXPECT_EQ(outputRows(again.table), outputRows(first.table));
  // The reply is not needed; the call makes the worker hold one-row tables, which the next render
  // must follow.
  w.diff(Table{{Cell{"k"}}}, Table{{Cell{"k"}}}, f);
  EXPECT_EQ(w.render(f).table.rows.size(), 2u);
}

}  // namespace
}  // namespace jx::sheet
