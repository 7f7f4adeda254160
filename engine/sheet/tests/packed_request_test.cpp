// The packed request form read natively: a well-formed request answers as its
// JSON form does, and every malformed one is refused without reading beyond it.
#include "packed_request.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace jx::sheet {
namespace {

// One table before packing. pack() takes its counts from the vectors and the text, so changing a
// field here gives a request whose head still agrees with the array sizes.
struct PackedTableSpec {
  std::vector<std::int32_t> rowCells;
  // One entry per cell: the text length in UTF-16 units, so é counts 1 and U+1F600 counts 2
  // whatever their UTF-8 size, or a negative code such as -1 for null and -3 for true.
  std::vector<std::int32_t> codes;
  std::string text;
  std::uint32_t ascii = 1;
};

void put(std::string& out, std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }

// The head is 40 bytes: two words, then four words for each table. Both tables' counts come before
// the data of either, so a reader can work out the sizes from the head alone.
std::string pack(const PackedTableSpec& a, const PackedTableSpec& b, std::uint32_t flags = 1) {
  std::string out;
  put(out, kPackedMagic);
  put(out, flags);
  for (const auto* t : {&a, &b}) {
    put(out, static_cast<std::uint32_t>(t->rowCells.size()));
    put(out, static_cast<std::uint32_t>(t->codes.size()));
    put(out, static_cast<std::uint32_t>(t->text.size()));
    put(out, t->ascii);
  }
  for (const auto* t : {&a, &b}) {
    for (auto v : t->rowCells) put(out, static_cast<std::uint32_t>(v));
    for (auto v : t->codes) put(out, static_cast<std::uint32_t>(v));
    out += t->text;
    // Rounds the size up to a multiple of 8, so the next table's words start at an aligned offset.
    // For kA the head, 12 bytes of row lengths, 24 of codes and 7 of text make 83, which becomes
    // 88.
    out.resize((out.size() + 7) & ~std::size_t{7});
  }
  return out;
}

// [["id","v"],["1","é"],["2",true]] and [["id","v"],["1","e"],["3",null]]
const PackedTableSpec kA{{2, 2, 2},
                         {2, 1, 1, 1, 1, -3},
                         "idv1\xC3\xA9"
                         "2",
                         0};
const PackedTableSpec kB{{2, 2, 2}, {2, 1, 1, 1, 1, -1}, "idv1e3", 1};

TEST(PackedRequest, AnswersAsTheJsonFormDoes) {
  TableWorker packed, json;
  const std::string bytes = pack(kA, kB, 1 | 8);
  // The worker takes ownership of the request, so the bytes move into a heap block of exactly
  // their size, with no terminating zero behind them.
  auto buffer = std::make_unique<char[]>(bytes.size());
  std::memcpy(buffer.get(), bytes.data(), bytes.size());
  const std::string reply = packed.consumePackedBinaryReply(std::move(buffer), bytes.size());
  const std::string request =
      R"({"type":"diff","original":[["id","v"],["1","é"],["2",true]],)"
      R"("modified":[["id","v"],["1","e"],["3",null]],"flags":{"show_unchanged":true}})";
  auto jsonBuffer = std::make_unique<char[]>(request.size());
  std::memcpy(jsonBuffer.get(), request.data(), request.size());
  EXPECT_EQ(reply, json.consumeJsonBinaryReply(std::move(jsonBuffer), request.size()));
  // Two identical error replies would also compare equal, so a piece of the expected content is
  // looked for as well.
  EXPECT_NE(reply.find("1:1"), std::string::npos);
}

TEST(PackedRequest, RefusesMalformedRequests) {
  // Damages a copy of the first table only, which leaves kA intact for the next case.
  auto with = [](auto change) {
    PackedTableSpec a = kA;
    change(a);
    return pack(a, kB);
  };
  const std::string good = pack(kA, kB);
  struct Case {
    const char* name;
    std::string bytes;
  };
  // Each case breaks one rule. With rowCells[2] = 3 the rows ask for 7 cells but there are 6
  // codes; with an extra "x" the codes cover 7 of 8 text bytes; in the last case é has lost its
  // second byte.
  const std::vector<Case> cases = {
      {"empty", ""},
      {"wrong magic", std::string(good).replace(0, 1, "X")},
      {"cut short", good.substr(0, good.size() - 8)},
      {"only the head", good.substr(0, 40)},
      {"a negative row length", with([](PackedTableSpec& t) { t.rowCells[1] = -1; })},
      {"rows longer than the cells", with([](PackedTableSpec& t) { t.rowCells[2] = 3; })},
      {"an unknown cell code", with([](PackedTableSpec& t) { t.codes[5] = -2; })},
      {"a text longer than the texts", with([](PackedTableSpec& t) { t.codes[5] = 40; })},
      {"texts left over", with([](PackedTableSpec& t) { t.text += "x"; })},
      {"a character cut by the end of the texts", with([](PackedTableSpec& t) {
         t.text = "idv1\xC3";
         t.codes = {2, 1, 1, 1, 1, -1};
       })},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so a message left by an earlier one cannot satisfy the check that error
    // is not empty.
    ParsedRequest out;
    std::string error;
    EXPECT_FALSE(readPackedRequest(c.bytes, out, error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
  ParsedRequest out;
  std::string error;
  // The unchanged request must pass, which shows that the refusals above come from the changes and
  // not from the base request.
  ASSERT_TRUE(readPackedRequest(good, out, error)) << error;
  EXPECT_EQ(out.original.rows(), 3);
  EXPECT_EQ(out.original.text(1, 1), "\xC3\xA9");
  EXPECT_EQ(out.original.text(2, 1), "true");
  EXPECT_FALSE(out.modified.present(2, 1));
}

// A rectangular table keeps its request bytes: its codes become the cell
// ends in place. Empty, missing and multi-byte cells read back, and a copy of
// the grid reads the same once the request is gone from the original.
TEST(PackedRequest, RectangularTableReadsInPlace) {
  const PackedTableSpec a{{3, 3}, {1, 0, -1, 1, 2, 1}, "k\xC3\xA9\xF0\x9F\x98\x80z", 0};
  const PackedTableSpec b{{3}, {1, 1, 1}, "xyz", 1};
  ParsedRequest out;
  std::string error;
  // The string made by pack() is gone after this statement, so the reads below cannot lean on it.
  ASSERT_TRUE(readPackedRequest(pack(a, b), out, error)) << error;
  Grid copy;
  {
    const Grid& g = out.original;
    ASSERT_EQ(g.rows(), 2);
    ASSERT_EQ(g.width(), 3);
    copy = g;
  }
  // Destroys the grid that was copied from; the copy must hold or share whatever its cells refer
  // to.
  out = ParsedRequest{};
  struct Expected {
    int r, c;
    bool present;
    std::string_view text;
  };
  // Cells (0, 1) and (0, 2) both read as empty text, and only present() tells the empty cell, code
  // 0, from the missing one, code -1.
  for (const auto& e : {Expected{0, 0, true, "k"}, Expected{0, 1, true, ""},
                        Expected{0, 2, false, ""}, Expected{1, 0, true, "\xC3\xA9"},
                        Expected{1, 1, true, "\xF0\x9F\x98\x80"}, Expected{1, 2, true, "z"}}) {
    EXPECT_EQ(copy.present(e.r, e.c), e.present) << e.r << "," << e.c;
    EXPECT_EQ(copy.text(e.r, e.c), e.text) << e.r << "," << e.c;
  }
}

}  // namespace
}  // namespace jx::sheet
