/*
 * Compares two lists of keys read as JSON from standard input and prints the hunks as JSON. Up to
 * three readers try the same input in turn: scanWordRequest, then readWordRequest, then the full
 * parser in diffSlowly, which alone says what is wrong with a request. The first two produce ids
 * for wordSequenceDiffDense, the last produces strings for wordSequenceDiff, and both ways end in
 * writeHunks.
 */
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "commands.h"
#include "input_text.h"
#include "json_input.h"
#include "reply_writer.h"
#include "step_timer.h"
#include "text/word_sequence_diff.h"
#include "word_request.h"

namespace jx::cli {
namespace {

// Messages go to standard error, which keeps standard output for the JSON reply. The exit code is
// returned so that a caller can write `return fail(...)`.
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
  // Positions in the list have to fit a 32-bit signed integer.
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
      // The number 1 becomes the text "1" and so equals the string key "1"; likewise null equals
      // "null".
      keys.push_back(k.dump());
    } else {
      // Each earlier item added one key, so the count of keys is the index of the item at fault.
      error = std::string("\"") + side + "\"[" + std::to_string(keys.size()) +
              "] is not a string or number";
      return std::nullopt;
    }
  }
  return keys;
}

void writeHunks(const std::vector<text::Hunk>& hunks) {
  StreamWriter out(stdout);
  out.write("[");
  // The longest item needs 26 characters of fixed text, 44 for four numbers of up to 11 characters
  // each, and the ending zero: 71 in all. Nothing is cut off, so `n` is the length actually
  // written.
  char item[96];
  // The comma goes before each hunk but the first, so an empty list prints as [].
  bool first = true;
  for (const text::Hunk& h : hunks) {
    const int n = std::snprintf(item, sizeof item, "%s{\"a0\":%d,\"a1\":%d,\"b0\":%d,\"b1\":%d}",
                                first ? "" : ",", static_cast<int>(h.a0), static_cast<int>(h.a1),
                                static_cast<int>(h.b0), static_cast<int>(h.b1));
    out.write(std::string_view(item, static_cast<std::size_t>(n)));
    first = false;
  }
  out.write("]\n");
}

// The full parser's reading, for requests the fast reader refused: keys that
// are numbers, booleans or null, or faults to name.
int diffSlowly(std::string_view input) {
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
  writeHunks(text::wordSequenceDiff(std::span<const std::string>(*a), *b));
  return 0;
}

}  // namespace

// Reads {"a": [keys], "b": [keys]} from standard input and prints the hunks
// as [{"a0", "a1", "b0", "b1"}, ...].
int runWord(int argc, char** argv) {
  // --timing writes the time of each step to standard error.
  const bool timing = argc > 0 && std::strcmp(argv[0], "--timing") == 0;
  // argv[0] is the first argument here, not a program name. Stepping past --timing makes the next
  // check refuse whatever follows it.
  if (timing) --argc, ++argv;
  if (argc > 0) return fail(std::string("unexpected argument '") + argv[0] + "'");
  StepTimer timer(timing);
  InputText input;
  if (!readAll(stdin, input)) return fail("cannot read standard input");
  WordRequest request;
  if (!scanWordRequest(input, request)) {
    simdjson::ondemand::parser parser;
    // A refused scan may leave ids in `request`, for example when "a" was fine and "b" was not.
    // readWordRequest clears both lists and numbers from a new table, and diffSlowly does not use
    // `request`.
    if (!readWordRequest(parser, input, request)) return diffSlowly(input.view());
  }
  timer.step("read");
  const std::vector<text::Hunk> hunks =
      text::wordSequenceDiffDense(request.a, request.b, request.keyCount);
  timer.step("compare");
  writeHunks(hunks);
  timer.step("write");
  return 0;
}

}  // namespace jx::cli
