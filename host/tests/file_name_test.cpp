#include "files/file_name.h"

#include <gtest/gtest.h>

namespace juxtra::files {
namespace {

struct NameCase {
  const char* label;
  std::optional<std::string> header;
  std::optional<std::string> name;  // expected name, or nullopt when an error is expected
  std::string error;
};

TEST(SuggestedFileName, FollowsTheDecodingRules) {
  const NameCase cases[] = {
      {"plain", "report.pdf", "report.pdf", ""},
      {"folder parts dropped", "..%2F..%2Fnotes.txt", "notes.txt", ""},
      {"backslash folders dropped", "C%3A%5Cx%5Cy.csv", "y.csv", ""},
      {"empty", "", "download", ""},
      {"ends in a separator", "reports/", "download", ""},
      {"only blanks", "%20%20", "download", ""},
      {"trimmed", " notes.txt ", "notes.txt", ""},
      {"unicode blanks trimmed", "%E2%80%83a.txt%C2%A0", "a.txt", ""},
      {"non-ASCII name", "Vergleich%20%E2%80%93%20%C3%9Cbersicht.pdf",
       "Vergleich \xE2\x80\x93 \xC3\x9C"
       "bersicht.pdf",
       ""},
      {"trailing percent kept", "50%", "50%", ""},
      {"percent with one char kept", "a%4", "a%4", ""},
      {"lower-case escapes", "a%2fb", "b", ""},
      {"tab allowed", "a\tb.txt", "a\tb.txt", ""},
      {"missing", std::nullopt, std::nullopt, "missing x-file-name header"},
      {"non-ASCII header byte", "caf\xC3\xA9.txt", std::nullopt, "missing x-file-name header"},
      {"control byte", "a\nb", std::nullopt, "missing x-file-name header"},
      {"bad escape", "a%zzb", std::nullopt, "invalid digit found in string"},
      {"half bad escape", "a%4gb", std::nullopt, "invalid digit found in string"},
      {"bad UTF-8 lead", "%FF.txt", std::nullopt, "invalid utf-8 sequence of 1 bytes from index 0"},
      {"bad UTF-8 continuation", "ab%E2%28%A1", std::nullopt,
       "invalid utf-8 sequence of 1 bytes from index 2"},
      {"truncated UTF-8", "ab%E2%82", std::nullopt, "incomplete utf-8 byte sequence from index 2"},
      {"UTF-8 surrogate", "%ED%A0%80", std::nullopt,
       "invalid utf-8 sequence of 1 bytes from index 0"},
      {"bad third byte", "%F0%9F%98x", std::nullopt,
       "invalid utf-8 sequence of 3 bytes from index 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto got = suggested_file_name(c.header);
    if (c.name) {
      ASSERT_TRUE(got.value.has_value()) << got.error;
      EXPECT_EQ(*got.value, *c.name);
    } else {
      EXPECT_FALSE(got.value.has_value());
      EXPECT_EQ(got.error, c.error);
    }
  }
}

TEST(ExtensionOf, MatchesFileNameRules) {
  EXPECT_EQ(extension_of("diff.XLSX"), "XLSX");
  EXPECT_EQ(extension_of("a.tar.gz"), "gz");
  EXPECT_EQ(extension_of("README"), std::nullopt);
  EXPECT_EQ(extension_of(".hidden"), std::nullopt);
  EXPECT_EQ(extension_of("name."), "");
}

}  // namespace
}  // namespace juxtra::files
