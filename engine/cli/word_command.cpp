#include <cstdint>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "commands.h"
#include "json_input.h"
#include "text/word_sequence_diff.h"

namespace jx::cli {
namespace {

int fail(const std::string& message) {
  std::fprintf(stderr, "juxtra-engine word: %s\n", message.c_str());
  return 2;
}

// Keys are strings; numbers, booleans and null stand for their JSON text.
std::optional<std::vector<std::string>> readKeys(const nlohmann::json& doc, const char* side,
                                                 std::string& error) {
  auto it = doc.find(side);
  if (it == doc.end() || !it->is_array()) {
    error = std::string("\"") + side + "\" must be an array of keys";
    return std::nullopt;
  }
  if (it->size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    error = std::string("\"") + side + "\" is too long";
    return std::nullopt;
  }
  std::vector<std::string> keys;
  keys.reserve(it->size());
  for (const auto& k : *it) {
    if (k.is_string()) {
      keys.push_back(k.get<std::string>());
    } else if (k.is_primitive()) {
      keys.push_back(k.dump());
    } else {
      error = std::string("\"") + side + "\"[" + std::to_string(keys.size()) +
              "] is not a string or number";
      return std::nullopt;
    }
  }
  return keys;
}

}  // namespace

// Reads {"a": [keys], "b": [keys]} from standard input and prints the hunks
// as [{"a0", "a1", "b0", "b1"}, ...].
int runWord(int argc, char** argv) {
  if (argc > 0) return fail(std::string("unexpected argument '") + argv[0] + "'");
  const std::string input{std::istreambuf_iterator<char>(std::cin), {}};
  nlohmann::json doc;
  if (std::string error = parseJson(input, doc); !error.empty()) {
    return fail("standard input is not valid JSON: " + error);
  }
  if (!doc.is_object()) return fail("expected an object {\"a\": [...], \"b\": [...]}");
  std::string error;
  const auto a = readKeys(doc, "a", error);
  if (!a) return fail(error);
  const auto b = readKeys(doc, "b", error);
  if (!b) return fail(error);

  const std::vector<text::Hunk> hunks =
      text::wordSequenceDiff(std::span<const std::string>(*a), *b);
  nlohmann::json out = nlohmann::json::array();
  for (const text::Hunk& h : hunks) {
    out.push_back({{"a0", h.a0}, {"a1", h.a1}, {"b0", h.b0}, {"b1", h.b1}});
  }
  std::cout << out.dump() << '\n';
  return 0;
}

}  // namespace jx::cli
