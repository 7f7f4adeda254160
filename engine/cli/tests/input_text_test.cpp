#include "input_text.h"

#include <gtest/gtest.h>
#include <simdjson.h>

#include <cstdio>
#include <string>

namespace jx::cli {
namespace {

// Small and large files, and a file already partly read, which is
// read on from where it stands: every way gives the bytes followed by zeros.
TEST(InputText, GivesTheBytesThenZeroPadding) {
  struct Case {
    const char* name;
    std::size_t size;
    long skip;  // bytes already read from the file
  };
  const Case cases[] = {
      {"small", 1000, 0},
      {"large", (3 << 20) + 17, 0},
      {"large, a page multiple", 4 << 20, 0},
      {"large, partly read", (2 << 20) + 5, 100},
      {"read in halves", (9 << 20) + 3, 0},
      {"read in halves but partly read", (9 << 20) + 3, 100},
      {"empty", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes(c.size, '\0');
    for (std::size_t i = 0; i < c.size; ++i) bytes[i] = static_cast<char>('a' + i * 7 % 26);
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fflush(file);
    std::rewind(file);
    if (c.skip > 0) ASSERT_EQ(std::fseek(file, c.skip, SEEK_SET), 0);
    InputText text;
    ASSERT_TRUE(readAll(file, text));
    std::fclose(file);
    ASSERT_EQ(text.view(), std::string_view(bytes).substr(static_cast<std::size_t>(c.skip)));
    ASSERT_GE(text.capacity, text.size + simdjson::SIMDJSON_PADDING);
    for (std::size_t i = 0; i < simdjson::SIMDJSON_PADDING; ++i) {
      ASSERT_EQ(text.data.get()[text.size + i], '\0');
    }
  }
}

}  // namespace
}  // namespace jx::cli
