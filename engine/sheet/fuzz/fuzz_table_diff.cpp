// Fuzzes the table worker: bytes as a JSON request record, as a packed
// request (after 'P'), or turned into two ragged tables of mixed cells, then
// diff and render with flags taken from the input.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "binary_codec.h"
#include "html_render.h"
#include "packed_request.h"
#include "table_worker.h"

namespace {

using namespace jx::sheet;

// Reads small values off the front of the input.
struct Bytes {
  const std::uint8_t* p;
  std::size_t n;
  std::uint8_t next() {
    if (n == 0) return 0;
    --n;
    return *p++;
  }
};

Table makeTable(Bytes& in) {
  static const char* kTexts[] = {"",       "a", "A",  " a ", "NULL", "_NULL", "->",       "-->",
                                 "x // y", "/", "//", "_a",  "<&>",  "1",     "\xC3\x89", "\xFF"};
  Table t;
  const int rows = in.next() % 12;
  for (int r = 0; r < rows && in.n > 0; ++r) {
    Row row;
    const int cells = in.next() % 8;
    for (int c = 0; c < cells; ++c) {
      const std::uint8_t b = in.next();
      switch (b % 5) {
        case 0:
          row.emplace_back();
          break;
        case 1:
          row.emplace_back(std::string(kTexts[(b >> 3) % 16]));
          break;
        case 2:
          row.emplace_back(static_cast<double>(static_cast<std::int8_t>(in.next())) / 4);
          break;
        case 3:
          row.emplace_back((b & 8) != 0);
          break;
        default:
          row.emplace_back(std::string(1, static_cast<char>('a' + (b >> 3) % 4)));
          break;
      }
    }
    t.push_back(std::move(row));
  }
  return t;
}

DisplayFlags makeFlags(std::uint8_t b) {
  DisplayFlags f;
  f.showHeaders = b & 1;
  f.ignoreCase = b & 2;
  f.ignoreWhitespace = b & 4;
  f.showUnchangedRows = b & 8;
  f.showUnchangedColumns = b & 16;
  return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  TableWorker worker;
  if (data[0] == '{') {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    worker.handleJson(text);
    worker.handleJson(R"({"type":"render","flags":{"ignore_case":true,"show_unchanged":true}})");
    return 0;
  }
  if (data[0] == 'P') {
    // A packed request: the magic, then the input as the rest.
    std::string bytes(4, '\0');
    std::memcpy(bytes.data(), &kPackedMagic, 4);
    bytes.append(reinterpret_cast<const char*>(data + 1), size - 1);
    auto buffer = std::make_unique<char[]>(bytes.size());
    std::memcpy(buffer.get(), bytes.data(), bytes.size());
    worker.consumePackedBinaryReply(std::move(buffer), bytes.size());
    return 0;
  }
  Bytes in{data + 1, size - 1};
  Table a = makeTable(in);
  Table b = makeTable(in);
  TableReply r = worker.diff(a, b, makeFlags(data[0]));
  if (r.ok) {
    replyJson(r);
  }
  binaryReply(r);
  TableReply again = worker.render(makeFlags(static_cast<std::uint8_t>(data[0] >> 3)));
  if (again.ok) replyJson(again);
  return 0;
}
