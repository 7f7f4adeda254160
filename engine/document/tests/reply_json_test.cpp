/*
 * Checks the reply text and the behaviour of compareDocuments at its extremes. Replies are parsed
 * back as JSON, so a badly escaped text fails at the parse and not merely in a comparison. The
 * comparison tests cover a pair of documents with no word in common and requests whose tokens
 * cannot be placed on a page, which must be refused by validateRequest and by compareDocuments
 * alike.
 */
#include "document/reply_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/compare_documents.h"

namespace jx::document {
namespace {

using nlohmann::json;

TEST(ReplyJson, EscapesTextsAndWritesUnpairedPagesAsNull) {
  CompareResult result;
  ChangeRecord r;
  r.kind = ChangeKind::Inserted;
  // Quote, backslash, line feed and a control byte all need escaping; a raw one would make the
  // reply invalid JSON or change the text.
  r.after = "say \"hi\"\\\n\x01";
  r.label = r.after;
  result.changes.push_back(r);
  // Page 0 in a pair stands for no partner on that side and must come out as null.
  result.pages = {{0, 1}, {1, 0}};
  const json reply = json::parse(okReplyJson(result));
  EXPECT_EQ(reply["changes"][0]["after"], "say \"hi\"\\\n\x01");
  EXPECT_EQ(reply["changes"][0]["kind"], "INSERTED");
  EXPECT_TRUE(reply["pages"][0]["original"].is_null());
  EXPECT_TRUE(reply["pages"][1]["modified"].is_null());
  EXPECT_FALSE(reply["changes"][0].contains("graphic"));
  EXPECT_EQ(json::parse(errorReplyJson("bad \"x\"")), (json{{"t", "e"}, {"d", "bad \"x\""}}));
}

WordToken word(int32_t page, std::string text) {
  // All words share one position, so tests vary page and text alone.
  return {page, std::move(text), 0.1, 0.1, 0.05, 0.02, false};
}

TEST(CompareDocuments, BeyondTheEditBoundStillOneReplacedRecord) {
  CompareRequest request;
  for (int i = 0; i < 700; ++i) {
    // The "a" and "b" words never match, so aligning the lists takes 700 deletions and 700
    // insertions. Pages run from 1 to 7, with 100 words on each.
    request.original.push_back(word(1 + i / 100, "a" + std::to_string(i % 3)));
    request.modified.push_back(word(1 + i / 100, "b" + std::to_string(i % 3)));
  }
  request.originalPages = request.modifiedPages = 7;
  const CompareResult result = compareDocuments(request);
  ASSERT_EQ(result.changes.size(), 1u);
  EXPECT_EQ(result.changes[0].kind, ChangeKind::Replaced);
  EXPECT_EQ(result.changes[0].range, (Hunk{0, 700, 0, 700}));
  EXPECT_EQ(result.changes[0].original.rects.size(), 7u);  // one rectangle per page
}

TEST(CompareDocuments, RefusesRequestsItCannotPlace) {
  const struct {
    const char* name;
    std::vector<WordToken> tokens;
    int32_t pages;
  } cases[] = {
      {"page beyond the count", {word(3, "x")}, 2},
      {"page 0", {word(0, "x")}, 2},
      {"pages out of order", {word(2, "x"), word(1, "y")}, 2},
      {"position not finite", {{1, "x", 0.1, std::nan(""), 0.1, 0.1, false}}, 1},
  };
  for (const auto& c : cases) {
    CompareRequest request;
    request.original = c.tokens;
    request.originalPages = c.pages;
    // The modified side stays empty with a valid page count, which leaves the original tokens as
    // the reason for the refusal.
    request.modifiedPages = 1;
    EXPECT_FALSE(validateRequest(request).empty()) << c.name;
    EXPECT_THROW(compareDocuments(request), std::invalid_argument) << c.name;
  }
}

}  // namespace
}  // namespace jx::document
