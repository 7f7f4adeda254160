// juxtra-engine table: a "diff" request record on standard input, or two
// delimited text files (.csv, .tsv) named as arguments; the reply record
// ({html, summary, output}) on standard output.
#include <cstdio>
#include <cstring>
#include <exception>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <thread>

#include "cell.h"
#include "commands.h"
#include "csv_table.h"
#include "html_render.h"
#include "input_text.h"
#include "json_input.h"
#include "reply_writer.h"
#include "step_timer.h"
#include "table_request.h"
#include "table_worker.h"

namespace jx::cli {
namespace {

using nlohmann::json;
namespace sheet = jx::sheet;

int fail(const std::string& message) {
  std::fprintf(stderr, "juxtra-engine table: %s\n", message.c_str());
  return 2;
}

bool toTable(const json& value, sheet::Table& table, std::string& error) {
  for (const json& row : value) {
    if (!row.is_array()) {
      error = "table rows must be arrays";
      return false;
    }
    sheet::Row& out = table.emplace_back();
    out.reserve(row.size());
    for (const json& cell : row) {
      if (cell.is_string()) {
        out.emplace_back(cell.get<std::string>());
      } else if (cell.is_boolean()) {
        out.emplace_back(cell.get<bool>());
      } else if (cell.is_number()) {
        out.emplace_back(cell.get<double>());
      } else if (cell.is_null()) {
        out.emplace_back();
      } else {
        error = "table cells must be text, numbers or booleans";
        return false;
      }
    }
  }
  return true;
}

// JavaScript truthiness of a flag value.
bool truthy(const json& v) {
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_null()) return false;
  if (v.is_number()) {
    const double d = v.get<double>();
    return d == d && d != 0;
  }
  if (v.is_string()) return !v.get<std::string>().empty();
  return true;
}

sheet::DisplayFlags toFlags(const json& f) {
  sheet::DisplayFlags flags;
  if (!f.is_object()) return flags;
  auto read = [&](const char* name, bool& field) {
    if (f.contains(name)) field = truthy(f[name]);
  };
  read("always_show_header", flags.showHeaders);
  read("ignore_case", flags.ignoreCase);
  read("ignore_whitespace", flags.ignoreWhitespace);
  read("show_unchanged", flags.showUnchangedRows);
  read("show_unchanged_columns", flags.showUnchangedColumns);
  return flags;
}

// The full parser's reading of a request the fast reader refused: it gives
// the same tables for good requests and names the fault of bad ones.
int readSlowly(std::string_view text, TableRequest& out) {
  json request;
  if (std::string error = parseJson(text, request); !error.empty()) {
    return fail("invalid JSON: " + error);
  }
  if (!request.is_object()) return fail("the request must be a JSON object");
  // Fields are read in place: the tables can be large.
  const json none;
  auto field = [&](const char* name) -> const json& {
    const auto it = request.find(name);
    return it == request.end() ? none : *it;
  };
  if (field("type") != "diff") return fail("the request type must be \"diff\"");
  const json& original = field("original");
  const json& modified = field("modified");
  if (!original.is_array() || !modified.is_array()) {
    return fail(std::string(sheet::kNotArrays));
  }
  sheet::Table a, b;
  std::string error;
  if (!toTable(original, a, error) || !toTable(modified, b, error)) return fail(error);
  out.original = sheet::Grid::fromTable(a);
  out.modified = sheet::Grid::fromTable(b);
  out.flags = toFlags(field("flags"));
  return 0;
}

// One side's file read into a grid, or the fault that stopped it.
struct SideRead {
  sheet::Grid grid;
  std::string error;
};

SideRead readSide(const char* path) {
  SideRead side;
  const char delimiter = delimiterFor(path);
  if (delimiter == '\0') {
    side.error = std::string("unknown table format: ") + path + " (expected .csv or .tsv)";
    return side;
  }
  InputText text;
  if (!readFile(path, text, side.error)) return side;
  if (!readDelimited(text.view(), delimiter, side.grid, side.error)) {
    side.error = std::string(path) + ": " + side.error;
  }
  return side;
}

int readFiles(int argc, char** argv, TableRequest& out) {
  std::string flagsText;
  if (argc == 4 && std::strcmp(argv[2], "--flags") == 0) {
    flagsText = argv[3];
  } else if (argc != 2) {
    return fail("expects ORIGINAL MODIFIED [--flags JSON], or a request on standard input");
  }
  if (!flagsText.empty()) {
    json flags;
    if (std::string error = parseJson(flagsText, flags); !error.empty()) {
      return fail("--flags is not valid JSON: " + error);
    }
    out.flags = toFlags(flags);
  }
  // The modified file is read on a second thread while the original is
  // read; faults are told in the order of the files.
  SideRead sides[2];
  std::exception_ptr thrown[2];
  const auto read = [&](int i) {
    try {
      sides[i] = readSide(argv[i]);
    } catch (...) {
      thrown[i] = std::current_exception();
    }
  };
  std::thread second;
  try {
    second = std::thread(read, 1);
  } catch (const std::system_error&) {
    read(1);  // no thread to be had: read in turn
  }
  read(0);
  if (second.joinable()) second.join();
  for (const std::exception_ptr& e : thrown) {
    if (e) std::rethrow_exception(e);
  }
  for (const SideRead& side : sides) {
    if (!side.error.empty()) return fail(side.error);
  }
  out.original = std::move(sides[0].grid);
  out.modified = std::move(sides[1].grid);
  return 0;
}

}  // namespace

int runTable(int argc, char** argv) {
  // --timing (first) writes the time of each step to standard error.
  const bool timing = argc > 0 && std::strcmp(argv[0], "--timing") == 0;
  if (timing) --argc, ++argv;
  StepTimer timer(timing);
  TableRequest request;
  if (argc > 0) {
    if (const int status = readFiles(argc, argv, request); status != 0) return status;
  } else {
    InputText text;
    if (!readAll(stdin, text)) return fail("cannot read standard input");
    // The usual request is scanned directly, another read with the parser,
    // and one neither takes read by the full parser, which names its fault.
    const auto readBy = [&](bool (*reader)(const InputText&, TableRequest&)) {
      request = TableRequest();
      return reader(text, request);
    };
    if (!readBy(scanTableRequest) && !readBy(readTableRequest)) {
      request = TableRequest();
      if (const int status = readSlowly(text.view(), request); status != 0) return status;
    }
  }
  timer.step("read");
  sheet::TableWorker worker;
  const sheet::TableReply reply =
      worker.diff(std::move(request.original), std::move(request.modified), request.flags);
  if (!reply.ok) return fail(reply.error);
  // The HTML is the engine's work, as in the view's JSON form: timed with the comparison.
  const std::string html = sheet::renderHtml(reply.table);
  timer.step("compare");
  StreamWriter out(stdout);
  writeReplyJson(out, reply, html);
  out.write("\n");
  const bool written = out.flush();
  timer.step("write");
  return written ? 0 : 1;
}

}  // namespace jx::cli
