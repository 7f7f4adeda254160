#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace juxtra::files {

// Either the decoded value or the error text for the view.
template <typename T>
struct Outcome {
  std::optional<T> value;
  std::string error;
  static Outcome ok(T v) { return {std::move(v), {}}; }
  static Outcome fail(std::string e) { return {std::nullopt, std::move(e)}; }
};

// Suggested file name from an "x-file-name" header value (nullopt when the header is missing):
// percent-decoded, UTF-8 checked, reduced to its last component, stripped of control and
// directional format characters and of leading dots, and trimmed ("download" when empty).
Outcome<std::string> suggested_file_name(const std::optional<std::string>& header);

// The UTF-8 check: empty when valid, otherwise a text such as
// "invalid utf-8 sequence of 1 bytes from index 0".
std::string utf8_error(std::string_view bytes);

// Extension of a file name ("diff.XLSX" -> "XLSX"); nullopt when it has none.
std::optional<std::string> extension_of(std::string_view name);

}  // namespace juxtra::files
