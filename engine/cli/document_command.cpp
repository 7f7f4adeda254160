/*
 * Runs a document comparison as a command: reads the JSON text, parses it, converts it to a
 * request, filters it, compares and prints the reply. Input problems found on the way go through
 * one helper that reports them and supplies the exit status.
 */
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "commands.h"
#include "document/compare_documents.h"
#include "document/ignore_filter.h"
#include "document/json/request_json.h"
#include "document/reply_json.h"
#include "json_input.h"

namespace jx::cli {
namespace {

// Line breaks become spaces so that the report stays on one line even when a parser message spans
// several.
int fail(std::string message) {
  for (char& c : message) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  std::fprintf(stderr, "juxtra-engine document: %s\n", message.c_str());
  return 2;
}

}  // namespace

// Reads a compare request (from the file named, or standard input), applies
// its `ignore` filters to both token lists and prints the reply record.
int runDocument(int argc, char** argv) {
  if (argc > 1) return fail(std::string("unexpected argument '") + argv[1] + "'");
  std::string input;
  std::string source = "standard input";
  if (argc == 1 && std::string(argv[0]) != "-") {
    source = argv[0];
    std::ifstream file(argv[0], std::ios::binary);
    if (!file) return fail("cannot read " + source);
    input.assign(std::istreambuf_iterator<char>(file), {});
  } else {
    input.assign(std::istreambuf_iterator<char>(std::cin), {});
  }
  nlohmann::json doc;
  if (std::string error = parseJson(input, doc); !error.empty()) {
    return fail(source + " is not valid JSON: " + error);
  }
  // The parsed tree owns its strings, so the raw text can be released before the comparison needs
  // memory.
  input.clear();
  input.shrink_to_fit();
  try {
    document::IgnoreOptions ignore;
    document::CompareRequest request = document::requestFromJson(doc, ignore);
    // Drops the JSON tree once the request is built, for the same reason.
    doc = nullptr;
    document::applyIgnore(request, ignore);
    // The reply is complete before the first byte is written, so an exception here leaves standard
    // output empty.
    const std::string reply = document::okReplyJson(document::compareDocuments(request));
    std::fwrite(reply.data(), 1, reply.size(), stdout);
    std::fputc('\n', stdout);
    return 0;
  } catch (const std::invalid_argument& e) {
    return fail(e.what());
  }
}

}  // namespace jx::cli
