/*
 * Tests the lookup and reading of embedded resources against a small table compressed at run time.
 * FixtureTable packs the given files into one blob and hands out a Table over it; request_key
 * turns a URI path into a key, resolve picks the entry and read unpacks it. Content types and the
 * security policy are checked separately, as plain strings.
 */
#include "main/resources.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <map>

namespace juxtra::resources {
namespace {

// A table built like the generator does: sorted paths, one brotli stream each.
class FixtureTable {
 public:
  // Iterating a std::map gives the paths in sorted order.
  explicit FixtureTable(const std::map<std::string, std::string>& files) {
    for (const auto& [path, raw] : files) {
      size_t size = BrotliEncoderMaxCompressedSize(raw.size()) + 16;
      std::vector<uint8_t> out(size);
      // size goes in as the capacity of out and comes back as the compressed length, so only that
      // many bytes are appended to the blob.
      BrotliEncoderCompress(9, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, raw.size(),
                            reinterpret_cast<const uint8_t*>(raw.data()), &size, out.data());
      paths_.push_back(path);
      // The offset is the blob's length before this stream is appended. The path stays null until
      // all strings are in place.
      entries_.push_back({nullptr, static_cast<uint32_t>(blob_.size()), static_cast<uint32_t>(size),
                          static_cast<uint32_t>(raw.size())});
      blob_.insert(blob_.end(), out.begin(), out.begin() + size);
    }
    // Growing paths_ can move its strings and leave earlier c_str() pointers dangling, so the
    // pointers are taken only after the last push_back.
    for (size_t i = 0; i < entries_.size(); ++i) entries_[i].path = paths_[i].c_str();
  }
  // Passes raw pointers into this object's vectors, so the tests keep the fixture alive beside the
  // table.
  Table table() const {
    return Table(entries_.data(), entries_.size(), blob_.data(), blob_.size());
  }

 private:
  std::vector<std::string> paths_;
  std::vector<Entry> entries_;
  std::vector<uint8_t> blob_;
};

std::string read_text(const Table& t, const Entry* e) {
  auto bytes = t.read(*e);
  return bytes ? std::string(bytes->begin(), bytes->end()) : "<damaged>";
}

TEST(Resources, ResolvesWithFallbacksInOrder) {
  // about.html and about/index.html both exist, so the "/about/" case shows which of the two wins.
  FixtureTable fixture({{"index.html", "root"},
                        {"excel/index.html", "excel page"},
                        {"about.html", "about page"},
                        {"about/index.html", "about folder"},
                        {"app.js", "code"}});
  const Table t = fixture.table();
  struct Case {
    const char* uri_path;
    const char* answered_by;
    size_t fallbacks_logged;
  };
  // The counts show how far the search went. "/excel/" becomes the key "excel" and reaches
  // excel/index.html after two logged fallbacks, while "/about/" stops at about.html after one. An
  // unknown path logs three and ends at the root page; "/" gets there with none.
  const Case cases[] = {
      {"/", "index.html", 0},
      {"/app.js", "app.js", 0},
      {"/excel/", "excel/index.html", 2},
      {"/excel", "excel/index.html", 2},
      {"/about/", "about.html", 1},
      {"/exel/", "index.html", 3},
      {"/de/unknown/page", "index.html", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uri_path);
    std::vector<std::string> log;
    const auto r =
        resolve(t, request_key(c.uri_path), [&](const std::string& l) { log.push_back(l); });
    ASSERT_NE(r.entry, nullptr);
    EXPECT_EQ(r.path, c.answered_by);
    EXPECT_EQ(log.size(), c.fallbacks_logged);
  }
  EXPECT_EQ(read_text(t, t.find("excel/index.html")), "excel page");
}

TEST(Resources, RequestKeyDecodesAndStripsQueries) {
  EXPECT_EQ(request_key("/"), "");
  EXPECT_EQ(request_key("/samples/a%20b.pdf?x=1#y"), "samples/a b.pdf");
  EXPECT_EQ(request_key("/de/pdf/"), "de/pdf");
  // A percent sign without two hex digits after it is kept as it stands.
  EXPECT_EQ(request_key("/50%"), "50%");
}

TEST(Resources, DamagedStreamIsReportedNotServed) {
  FixtureTable fixture({{"index.html", std::string(1000, 'x')}});
  Table t = fixture.table();
  EXPECT_TRUE(t.intact());
  Entry broken = *t.find("index.html");
  // The copy still promises 1000 unpacked bytes but now covers only three bytes of the stream.
  broken.size = 3;
  EXPECT_FALSE(t.read(broken).has_value());
  // An offset of 2^30 lies far beyond the end of the blob.
  broken.offset = 1u << 30;
  EXPECT_FALSE(t.read(broken).has_value());
  EXPECT_FALSE(Table(&broken, 1, nullptr, 0).intact());
}

TEST(Resources, ContentTypes) {
  EXPECT_EQ(content_type("index.html"), "text/html; charset=utf-8");
  // The extension is matched without regard to case.
  EXPECT_EQ(content_type("_app/immutable/entry.MJS"), "text/javascript; charset=utf-8");
  EXPECT_EQ(content_type("wasm/pixel.wasm"), "application/wasm");
  EXPECT_EQ(content_type("fonts/pdfexport/Inter.woff2"), "font/woff2");
  // Only the last extension counts, and an unknown or missing one falls back to a plain byte
  // stream.
  EXPECT_EQ(content_type("tesseract/eng.traineddata.gz"), "application/octet-stream");
  EXPECT_EQ(content_type("LICENSE"), "application/octet-stream");
}

TEST(Resources, PolicyListsTheChannelAndForbidsInlineScripts) {
  const std::string& csp = content_security_policy();
  EXPECT_NE(
      csp.find("connect-src 'self' ipc: http://ipc.localhost blob: data: http://127.0.0.1:8787;"),
      std::string::npos);
  // The closing semicolon is part of the search, so a further source added to the end of this
  // directive fails the test.
  EXPECT_NE(csp.find("script-src 'self' 'wasm-unsafe-eval';"), std::string::npos);
  EXPECT_NE(csp.find("img-src 'self' data: blob: https://*.googleusercontent.com;"),
            std::string::npos);
  // rfind with position 0 can match only at the start, so this requires base-uri to come first.
  EXPECT_EQ(csp.rfind("base-uri", 0), 0u);
}

}  // namespace
}  // namespace juxtra::resources
