/*
 * Checks the path of a command from raw request to reply, without running any command. request()
 * builds a POST from the app's own page, and the tests change one part at a time to see what
 * decode accepts or refuses. route is tested alone on a request head, nested_deeper_than on small
 * JSON texts, and encode on results. The exact statuses and texts are compared, so rewording a
 * refusal means changing these tests too.
 */
#include "main/channel.h"

#include <gtest/gtest.h>

namespace juxtra::channel {
namespace {

const CommandTable& table() {
  // Built once and shared by the tests. The handlers do nothing, since decoding only needs a
  // command's name and limit. save_file is given its own body limit; the other two take the
  // default.
  static const CommandTable t = [] {
    CommandTable t;
    const auto none = [](const Input&) { return Result::json(nullptr); };
    t.add("save_file", Lane::kTask, none, kFileBodyLimit);
    t.add("reveal_saved", Lane::kShort, none);
    t.add("detect_converter", Lane::kShort, none);
    return t;
  }();
  return t;
}

RawRequest request(std::string uri, std::string type, std::string body) {
  RawRequest r;
  r.method = "POST";
  r.uri = std::move(uri);
  // An empty type leaves the header out altogether instead of sending a blank one.
  if (!type.empty()) r.headers["content-type"] = type;
  r.headers["origin"] = "app://localhost";
  r.body.assign(body.begin(), body.end());
  r.page_uri = "app://localhost/pdf/";
  return r;
}

std::string text(const Bytes& b) { return std::string(b.begin(), b.end()); }

TEST(ChannelDecode, ReadsJsonArgumentsAndRawBodies) {
  auto json = decode(
      request("ipc://localhost/reveal_saved", "application/json", R"({"path":"/x"})"), table());
  ASSERT_FALSE(json.refusal);
  EXPECT_EQ(json.command, "reveal_saved");
  EXPECT_EQ(string_arg(json.input, "path"), "/x");

  // The explicit length of 3 keeps the zero byte in the body; without it the string would end
  // after "a".
  auto raw =
      request("ipc://localhost/save_file", "application/octet-stream", std::string("a\0b", 3));
  raw.headers["x-file-name"] = "n%20m.txt";
  auto bytes = decode(raw, table());
  ASSERT_FALSE(bytes.refusal);
  ASSERT_NE(bytes.input.bytes(), nullptr);
  EXPECT_EQ(bytes.input.bytes()->size(), 3u);
  // Header values pass through undecoded, so "%20" is still there for the command to handle.
  EXPECT_EQ(bytes.input.headers.at("x-file-name"), "n%20m.txt");
  // An input holds either raw bytes or JSON arguments, and the accessor for the other kind returns
  // null.
  EXPECT_EQ(bytes.input.args(), nullptr);

  // An empty JSON body counts as an object, so a command without arguments can be sent with no
  // body.
  auto empty = decode(request("ipc://localhost/detect_converter", "application/json", ""), table());
  ASSERT_FALSE(empty.refusal);
  EXPECT_TRUE(empty.input.args()->is_object());
}

// The address's query and fragment are not part of the name; the content type is matched
// without regard to case, parameters or blanks.
TEST(ChannelDecode, StripsQueriesAndReadsContentTypesInAnyCase) {
  for (const char* uri : {"ipc://localhost/save_file?x=1", "ipc://localhost/save_file#frag",
                          "ipc://localhost/save_file?a#b"}) {
    SCOPED_TRACE(uri);
    auto d = decode(request(uri, "application/octet-stream", "\x01\x02"), table());
    ASSERT_FALSE(d.refusal) << text(d.refusal->body);
    EXPECT_EQ(d.command, "save_file");
  }
  for (const char* type : {"Application/Octet-Stream", "APPLICATION/OCTET-STREAM; charset=x",
                           " application/octet-stream\t;q=1"}) {
    SCOPED_TRACE(type);
    // The body is itself valid JSON, so a content type that was not recognised would show up as
    // arguments instead of bytes.
    auto d = decode(request("ipc://localhost/save_file", type, "{\"a\":1}"), table());
    ASSERT_FALSE(d.refusal);
    ASSERT_NE(d.input.bytes(), nullptr) << "taken as JSON";
    EXPECT_EQ(text(*d.input.bytes()), "{\"a\":1}");
  }
}

struct Refusal {
  const char* label;
  RawRequest request;
  unsigned status;
  std::string text;
};

TEST(ChannelDecode, RefusesWithExactStatusAndText) {
  // Here the page is the app's own and only the origin header is foreign, so the header alone is
  // enough for a refusal.
  auto foreign = request("ipc://localhost/save_file", "application/json", "{}");
  foreign.headers["origin"] = "https://example.com";
  auto foreign_page = request("ipc://localhost/save_file", "application/json", "{}");
  // Without an origin header, the page address has to decide.
  foreign_page.headers.erase("origin");
  foreign_page.page_uri = "https://example.com/";
  auto lookalike_page = request("ipc://localhost/save_file", "application/json", "{}");
  lookalike_page.page_uri = "app://localhost.example.com/";
  auto get = request("ipc://localhost/save_file", "", "");
  get.method = "GET";
  auto options = request("ipc://localhost/save_file", "", "");
  options.method = "OPTIONS";
  // Well-formed JSON of 200000 bytes, below the 1 MiB limit, so only the depth check can refuse
  // it.
  std::string deep(100000, '[');
  deep += std::string(100000, ']');

  // Each case breaks one rule and gives the full expected reply. In the last one, the two quotes
  // around kArgsBodyLimit letters put the body two bytes over the limit.
  const Refusal cases[] = {
      {"foreign origin", foreign, 403, "request from another origin refused"},
      {"foreign page", foreign_page, 403, "request from another origin refused"},
      {"look-alike page", lookalike_page, 403, "request from another origin refused"},
      {"GET", get, 405, "commands are sent with POST"},
      {"OPTIONS", options, 405, "commands are sent with POST"},
      {"other host", request("ipc://evil/save_file", "", ""), 400, "unknown command address"},
      {"other scheme", request("app://localhost/save_file", "", ""), 400,
       "unknown command address"},
      {"unknown command", request("ipc://localhost/rm?x", "", ""), 400, "unknown command rm"},
      {"bad JSON", request("ipc://localhost/detect_converter", "application/json", "{nope"), 400,
       "invalid JSON arguments"},
      {"deep JSON", request("ipc://localhost/detect_converter", "application/json", deep), 400,
       "JSON arguments nested too deeply"},
      {"arguments over 1 MiB",
       request("ipc://localhost/detect_converter", "application/json",
               "\"" + std::string(kArgsBodyLimit, 'a') + "\""),
       413, "request body too large: detect_converter accepts at most 1 MiB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto d = decode(c.request, table());
    // This has to be an ASSERT, because the lines after it dereference the refusal.
    ASSERT_TRUE(d.refusal);
    EXPECT_EQ(d.refusal->status, c.status);
    EXPECT_EQ(d.refusal->content_type, "text/plain; charset=utf-8");
    EXPECT_EQ(text(d.refusal->body), c.text);
  }
}

TEST(ChannelDecode, RoutesBeforeTheBodyIsLookedAt) {
  // A head carries the method, address, headers and page but no body, so an unknown command is
  // refused before anything is read.
  RequestHead head{
      "POST", "ipc://localhost/nope", {{"origin", "app://localhost"}}, "app://localhost/"};
  auto r = route(head, table());
  ASSERT_TRUE(r.refusal);
  EXPECT_EQ(text(r.refusal->body), "unknown command nope");
  head.uri = "ipc://localhost/save_file";
  r = route(head, table());
  ASSERT_FALSE(r.refusal);
  ASSERT_NE(r.command, nullptr);
  // The limit is known from the route, so it can be applied while the body is being read.
  EXPECT_EQ(r.command->max_body, kFileBodyLimit);
}

TEST(NestingScan, CountsOnlyBracketsOutsideStrings) {
  auto bytes = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
  // The limit itself is allowed: two levels pass a limit of 2, and three do not.
  EXPECT_FALSE(nested_deeper_than(bytes("[[1]]"), 2));
  EXPECT_TRUE(nested_deeper_than(bytes("[[[1]]]"), 2));
  // Braces and brackets count alike: the two objects and the array make three levels.
  EXPECT_TRUE(nested_deeper_than(bytes("{\"a\":{\"b\":[1]}}"), 2));
  EXPECT_FALSE(nested_deeper_than(bytes("[\"[[[[\"]"), 2));
  // The JSON text is ["\"[[[["]. A scan that took the escaped quote for the end of the string
  // would count five levels instead of one.
  EXPECT_FALSE(nested_deeper_than(bytes("[\"\\\"[[[[\"]"), 2));  // escaped quote stays inside
  // Six brackets open in total, but no more than two are open at once.
  EXPECT_FALSE(nested_deeper_than(bytes("[[]][[]][[]]"), 2));    // siblings do not add up
}

TEST(ChannelEncode, MapsResultsToReplies) {
  // A failed result becomes a 400 with its message as plain text, unquoted, unlike the JSON string
  // further down.
  auto err = encode(Result::fail("not a file saved by this session"));
  EXPECT_EQ(err.status, 400u);
  EXPECT_EQ(err.content_type, "text/plain; charset=utf-8");
  EXPECT_EQ(text(err.body), "not a file saved by this session");

  auto null = encode(Result::json(nullptr));
  EXPECT_EQ(null.status, 200u);
  EXPECT_EQ(null.content_type, "application/json");
  EXPECT_EQ(text(null.body), "null");

  // 0x25 and 0x50 are the ASCII codes of "%" and "P", so the bytes can be compared as text.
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
