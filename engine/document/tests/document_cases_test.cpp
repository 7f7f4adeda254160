// Runs the shared case table (also run against the WebAssembly build).

#include <gtest/gtest.h>

#include "case_table.h"
#include "document/compare_documents.h"
#include "document/ignore_filter.h"
#include "document/json/request_json.h"
#include "document/reply_json.h"

namespace jx::document {
namespace {

using nlohmann::json;
using testing::Case;

class DocumentCases : public ::testing::TestWithParam<Case> {};

// A case passes or fails on the parsed reply text, so serialisation is tested together with the
// comparison.
TEST_P(DocumentCases, ReplyMatches) {
  const Case& c = GetParam();
  IgnoreOptions ignore;
  CompareRequest request = requestFromJson(c.request, ignore);
  // The kept indices refer to the token lists as read, so they are checked before applyIgnore gets
  // to alter the request.
  if (!c.kept.is_null()) {
    EXPECT_EQ(json(keptTokens(request.original, ignore)), c.kept.at("original")) << c.name;
    EXPECT_EQ(json(keptTokens(request.modified, ignore)), c.kept.at("modified")) << c.name;
  }
  applyIgnore(request, ignore);
  std::string reply;
  try {
    // An exception here becomes an error reply, which lets a case expect a refusal; one thrown by
    // requestFromJson or applyIgnore fails the test.
    reply = okReplyJson(compareDocuments(request));
  } catch (const std::exception& e) {
    reply = errorReplyJson(e.what());
  }
  const json actual = json::parse(reply);
  EXPECT_EQ(testing::partialMismatch(c.reply, actual), "") << c.name << "\n"
                                                           << reply.substr(0, 3000);
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  std::string name = info.param.name;
  // Test names may hold letters, digits and underscores, so "3/20" turns into "3_20". Names that
  // differ in punctuation alone would clash.
  for (char& ch : name) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Table, DocumentCases,
                         ::testing::ValuesIn(testing::loadCases(JX_DOCUMENT_CASES)), caseName);

}  // namespace
}  // namespace jx::document
