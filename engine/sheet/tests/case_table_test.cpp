// Runs the shared case table (also read by the view's worker tests): each case
// is a sequence of worker requests with the reply fields expected. Status
// counts and schema-row labels are the view's own (table-engine.ts); its tests
// check those fields.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "table_worker.h"

namespace jx::sheet {
namespace {

using nlohmann::json;

json loadCases() {
  std::ifstream in(JX_SHEET_CASES);
  return json::parse(in)["cases"];
}

class CaseTable : public ::testing::TestWithParam<json> {};

TEST_P(CaseTable, RepliesMatch) {
  const json& c = GetParam();
  TableWorker worker;
  int step = 0;
  for (const json& s : c["steps"]) {
    SCOPED_TRACE("step " + std::to_string(step++));
    const json reply = json::parse(worker.handleJson(s["request"].dump()));
    const json& expect = s["expect"];
    if (expect.contains("error")) {
      EXPECT_EQ(reply.value("t", ""), "e");
      EXPECT_EQ(reply.value("d", ""), expect["error"].get<std::string>());
      continue;
    }
    ASSERT_FALSE(reply.contains("t")) << reply.dump();
    if (expect.contains("output")) EXPECT_EQ(reply["output"], expect["output"]);
    if (expect.contains("summary")) {
      for (const auto& [k, v] : expect["summary"].items()) {
        EXPECT_EQ(reply["summary"][k], v) << k;
      }
    }
    const std::string html = reply["html"];
    for (const json& part : expect.value("html_contains", json::array())) {
      EXPECT_NE(html.find(part.get<std::string>()), std::string::npos) << part << "\n" << html;
    }
  }
}

std::string caseName(const ::testing::TestParamInfo<json>& info) {
  std::string name = std::to_string(info.index) + "_";
  for (char ch : info.param["name"].get<std::string>()) {
    name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Shared, CaseTable, ::testing::ValuesIn(loadCases()), caseName);

}  // namespace
}  // namespace jx::sheet
