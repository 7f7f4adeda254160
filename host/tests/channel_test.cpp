#include "main/channel.h"

#include <gtest/gtest.h>

namespace juxtra::channel {
namespace {

RawRequest request(std::string uri, std::string type, std::string body) {
  RawRequest r;
  r.method = "POST";
  r.uri = std::move(uri);
  if (!type.empty()) r.headers["content-type"] = type;
  r.headers["origin"] = "app://localhost";
  r.body.assign(body.begin(), body.end());
  r.page_uri = "app://localhost/pdf/";
  return r;
}

std::string text(const Bytes& b) { return std::string(b.begin(), b.end()); }

TEST(ChannelDecode, ReadsJsonArgumentsAndRawBodies) {
  auto json =
      decode(request("ipc://localhost/reveal_saved", "application/json", R"({"path":"/x"})"));
  ASSERT_FALSE(json.refusal);
  EXPECT_EQ(json.command, "reveal_saved");
  EXPECT_EQ(string_arg(json.input, "path"), "/x");

  auto raw =
      request("ipc://localhost/save_file", "application/octet-stream", std::string("a\0b", 3));
  raw.headers["x-file-name"] = "n%20m.txt";
  auto bytes = decode(raw);
  ASSERT_FALSE(bytes.refusal);
  ASSERT_NE(bytes.input.bytes(), nullptr);
  EXPECT_EQ(bytes.input.bytes()->size(), 3u);
  EXPECT_EQ(bytes.input.headers.at("x-file-name"), "n%20m.txt");
  EXPECT_EQ(bytes.input.args(), nullptr);

  auto empty = decode(request("ipc://localhost/detect_converter", "application/json", ""));
  ASSERT_FALSE(empty.refusal);
  EXPECT_TRUE(empty.input.args()->is_object());
}

TEST(ChannelDecode, RefusesOtherOriginsAndBadRequests) {
  auto foreign = request("ipc://localhost/save_file", "application/json", "{}");
  foreign.headers["origin"] = "https://example.com";
  auto d = decode(foreign);
  ASSERT_TRUE(d.refusal);
  EXPECT_EQ(d.refusal->status, 403u);

  auto foreign_page = request("ipc://localhost/save_file", "application/json", "{}");
  foreign_page.headers.erase("origin");
  foreign_page.page_uri = "https://example.com/";
  EXPECT_TRUE(decode(foreign_page).refusal);

  auto get = request("ipc://localhost/save_file", "", "");
  get.method = "GET";
  EXPECT_TRUE(decode(get).refusal);

  auto bad_json = decode(request("ipc://localhost/x", "application/json", "{nope"));
  ASSERT_TRUE(bad_json.refusal);
  EXPECT_EQ(bad_json.refusal->status, 400u);
  EXPECT_EQ(bad_json.refusal->content_type, "text/plain; charset=utf-8");
}

TEST(ChannelEncode, MapsResultsToReplies) {
  auto err = encode(Result::fail("not a file saved by this session"));
  EXPECT_EQ(err.status, 400u);
  EXPECT_EQ(err.content_type, "text/plain; charset=utf-8");
  EXPECT_EQ(text(err.body), "not a file saved by this session");

  auto null = encode(Result::json(nullptr));
  EXPECT_EQ(null.status, 200u);
  EXPECT_EQ(null.content_type, "application/json");
  EXPECT_EQ(text(null.body), "null");

  auto bytes = encode(Result::bytes({0x25, 0x50}));
  EXPECT_EQ(bytes.content_type, "application/octet-stream");
  EXPECT_EQ(text(bytes.body), "%P");

  // Invalid UTF-8 in a returned path is replaced rather than breaking the reply.
  auto lossy = encode(Result::json(std::string("/tmp/\xFF.txt")));
  EXPECT_EQ(lossy.status, 200u);
  EXPECT_EQ(text(lossy.body), "\"/tmp/\xEF\xBF\xBD.txt\"");
}

}  // namespace
}  // namespace juxtra::channel
