/*
 * Feeds raw x-file-name header values to suggested_file_name and compares the exact name or error,
 * then checks how extension_of splits plain names. The first table covers percent-decoding, UTF-8
 * validation, folder removal and trimming. The second holds values that decode without error but
 * must lose characters before they can serve as a file name. The two outcomes stay distinct: a
 * name with nothing left falls back to "download", while a bad encoding gives an error and no
 * name.
 */
#include "files/file_name.h"

#include <gtest/gtest.h>

namespace juxtra::files {
namespace {

// The name selects the branch in the test loop: when it is set the error text is not compared, and
// when it is nullopt the error must match exactly.
struct NameCase {
  const char* label;
  std::optional<std::string> header;
  std::optional<std::string> name;  // expected name, or nullopt when an error is expected
  std::string error;
};

TEST(SuggestedFileName, FollowsTheDecodingRules) {
  // Decoding comes before the folder split, so "..%2F..%2Fnotes.txt" becomes "../../notes.txt" and
  // then "notes.txt". A percent sign with fewer than two characters after it stays literal, but
  // two characters that are not hex digits are an error. Indexes in UTF-8 errors count decoded
  // bytes: in "ab%E2%28%A1" the bad lead is byte 2. The length covers the bytes that were still
  // valid, so F0 9F 98 followed by "x" reports 3, while a sequence cut off by the end of the name
  // is "incomplete".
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
      // Overlong forms, surrogates and code points past U+10FFFF.
      {"overlong slash, 2 bytes", "%C0%AF", std::nullopt,
       "invalid utf-8 sequence of 1 bytes from index 0"},
      {"overlong, C1 lead", "%C1%BF", std::nullopt,
       "invalid utf-8 sequence of 1 bytes from index 0"},
      {"overlong slash, E0 lead", "a%E0%80%AF", std::nullopt,
       "invalid utf-8 sequence of 1 bytes from index 1"},
      {"overlong, E0 9F", "%E0%9F%BF", std::nullopt,
       "invalid utf-8 sequence of 1 bytes from index 0"},
      {"overlong slash, 4 bytes", "%F0%80%80%AF", std::nullopt,
       "invalid utf-8 sequence of 1 bytes from index 0"},
      {"last surrogate", "%ED%BF%BF", std::nullopt,
       "invalid utf-8 sequence of 1 bytes from index 0"},
      {"past U+10FFFF", "%F4%90%80%80", std::nullopt,
       "invalid utf-8 sequence of 1 bytes from index 0"},
      {"lead F5", "%F5%80%80%80", std::nullopt, "invalid utf-8 sequence of 1 bytes from index 0"},
      {"lone continuation", "%80", std::nullopt, "invalid utf-8 sequence of 1 bytes from index 0"},
      {"smallest 3-byte form kept", "%E0%A0%80", "\xE0\xA0\x80", ""},
      {"largest code point kept", "%F4%8F%BF%BF", "\xF4\x8F\xBF\xBF", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto got = suggested_file_name(c.header);
    if (c.name) {
      // Stops before the dereference below, which would be undefined on an empty optional.
      ASSERT_TRUE(got.value.has_value()) << got.error;
      EXPECT_EQ(*got.value, *c.name);
    } else {
      EXPECT_FALSE(got.value.has_value());
      EXPECT_EQ(got.error, c.error);
    }
  }
}

// Names that would hide a file, write outside the chosen folder, or disguise an extension.
TEST(SuggestedFileName, IsMadeSafe) {
  // Order matters in several rows. "%01.hidden" loses its control character first and its leading
  // dot second; the other way round the dot would survive. In ".%20.profile" dots and blanks are
  // stripped together until a letter is reached. Removing the NUL from "report%00.pdf.exe" keeps
  // the real ending visible instead of cutting the name at .pdf. A tab is allowed in the header
  // and dropped from the name, unlike the newline in the table above, which makes the header count
  // as missing.
  const NameCase cases[] = {
      {"dot-file behind a folder", "..%2F.bashrc", "bashrc", ""},
      {"only dots", "...", "download", ""},
      {"dot and blank", ".%20.profile", "profile", ""},
      {"inner dots kept", "a..b.txt", "a..b.txt", ""},
      {"NUL removed", "report%00.pdf.exe", "report.pdf.exe", ""},
      {"C0 controls removed", "a%01%1Fb%0A.txt", "ab.txt", ""},
      {"DEL and C1 removed", "a%7F%C2%80%C2%9Fb.txt", "ab.txt", ""},
      {"right-to-left override removed", "invoice%E2%80%AEfdp.exe", "invoicefdp.exe", ""},
      {"all embeddings and overrides", "%E2%80%AA%E2%80%ABa%E2%80%AC%E2%80%ADb%E2%80%AE.txt",
       "ab.txt", ""},
      {"isolates removed", "%E2%81%A6a%E2%81%A7b%E2%81%A8c%E2%81%A9.txt", "abc.txt", ""},
      {"directional marks removed", "%E2%80%8Ea%E2%80%8F%D8%9C.txt", "a.txt", ""},
      {"nothing left", "%E2%80%AE%00%2E", "download", ""},
      {"leading dot after a control", "%01.hidden", "hidden", ""},
      {"tab removed", "a\tb.txt", "ab.txt", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto got = suggested_file_name(c.header);
    // Each row here expects a name, so an error is a failure in itself.
    ASSERT_TRUE(got.value.has_value()) << got.error;
    EXPECT_EQ(*got.value, *c.name);
  }
}

TEST(ExtensionOf, MatchesFileNameRules) {
  // The case is kept, so a caller that compares extensions has to fold it.
  EXPECT_EQ(extension_of("diff.XLSX"), "XLSX");
  EXPECT_EQ(extension_of("a.tar.gz"), "gz");
  EXPECT_EQ(extension_of("README"), std::nullopt);
  // A dot at the very start does not begin an extension. A trailing dot does, giving an empty
  // string, which is different from having no extension.
  EXPECT_EQ(extension_of(".hidden"), std::nullopt);
  EXPECT_EQ(extension_of("name."), "");
}

}  // namespace
}  // namespace juxtra::files
