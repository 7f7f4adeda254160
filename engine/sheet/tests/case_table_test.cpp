// Runs the shared case table (also read by the view's worker tests): each case
// is a sequence of worker requests with the reply fields expected.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "html_render.h"
#include "summary.h"
#include "table_worker.h"

namespace jx::sheet {
namespace {

using nlohmann::json;

json loadCases() {
  std::ifstream in(JX_SHEET_CASES);
  return json::parse(in)["cases"];
}

Summary summaryFrom(const json& j) {
  Summary s;
  s.row_inserts = j.at("row_inserts");
  s.row_deletes = j.at("row_deletes");
  s.row_updates = j.at("row_updates");
  s.row_reorders = j.at("row_reorders");
  s.col_inserts = j.at("col_inserts");
  s.col_deletes = j.at("col_deletes");
  s.col_updates = j.at("col_updates");
  s.col_renames = j.at("col_renames");
  s.col_reorders = j.at("col_reorders");
  return s;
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
    if (expect.contains("status")) {
      const StatusCounts st = statusCounts(summaryFrom(reply["summary"]));
      const json got = {{"removed", st.removed},
                        {"added", st.added},
                        {"changes", st.changes},
                        {"reordered", st.reordered}};
      EXPECT_EQ(got, expect["status"]);
    }
    const std::string html = reply["html"];
    for (const json& part : expect.value("html_contains", json::array())) {
      EXPECT_NE(html.find(part.get<std::string>()), std::string::npos) << part << "\n" << html;
    }
    const std::string labelled = labelSchemaRow(html);
    for (const json& part : expect.value("labelled_html_contains", json::array())) {
      EXPECT_NE(labelled.find(part.get<std::string>()), std::string::npos) << part << "\n"
                                                                           << labelled;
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
