#include "reply_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "html_render.h"
#include "table_worker.h"

namespace jx::cli {
namespace {

sheet::Grid gridOf(int rows, int salt) {
  sheet::Grid grid;
  for (int r = 0; r < rows; ++r) {
    grid.beginRow();
    grid.addText(std::to_string(r));
    grid.addText(r % 97 == 0 ? "quote \" and \\ at " + std::to_string(r + salt) : "same");
    grid.addText(r % 5 == salt ? "\xc3\xa9t\xc3\xa9\n" : "plain");
    grid.endRow();
  }
  return grid;
}

std::string written(const sheet::TableReply& reply) {
  std::FILE* file = std::tmpfile();
  EXPECT_NE(file, nullptr);
  {
    StreamWriter out(file);
    writeReplyJson(out, reply, sheet::renderHtml(reply.table));
    EXPECT_TRUE(out.flush());
  }
  std::string text(static_cast<std::size_t>(std::ftell(file)), '\0');
  std::rewind(file);
  EXPECT_EQ(std::fread(text.data(), 1, text.size(), file), text.size());
  std::fclose(file);
  return text;
}

// The streamed reply is the reply record's JSON text, also when its later
// rows are formatted on a second thread (long results).
TEST(ReplyWriter, WritesTheReplyRecordAtEveryLength) {
  for (const int rows : {3, 19999, 20000, 25001}) {
    SCOPED_TRACE(rows);
    sheet::DisplayFlags flags;
    flags.showUnchangedRows = true;
    // The reply's cells are the worker's tables: the worker outlives it.
    sheet::TableWorker worker;
    const sheet::TableReply reply = worker.diff(gridOf(rows, 0), gridOf(rows + 2, 1), flags);
    ASSERT_TRUE(reply.ok);
    const std::string got = written(reply), want = sheet::replyJson(reply);
    // Where they part, rather than a diff of megabytes.
    const auto at = std::mismatch(got.begin(), got.end(), want.begin(), want.end());
    EXPECT_TRUE(got == want) << "part at byte " << (at.first - got.begin()) << ": ..."
                             << got.substr(static_cast<std::size_t>(at.first - got.begin()), 60)
                             << " against ..."
                             << want.substr(static_cast<std::size_t>(at.second - want.begin()), 60);
  }
}

}  // namespace
}  // namespace jx::cli
