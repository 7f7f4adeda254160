// juxtra-engine table: a "diff" request record on standard input, the reply
// record ({html, summary, output}) on standard output.
#include <cstdio>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "cell.h"
#include "commands.h"
#include "json_input.h"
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

}  // namespace

int runTable(int argc, char**) {
  if (argc > 0) return fail("takes no arguments; the request comes on standard input");
  const std::string text((std::istreambuf_iterator<char>(std::cin)),
                         std::istreambuf_iterator<char>());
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
  sheet::TableWorker worker;
  const sheet::TableReply reply = worker.diff(a, b, toFlags(field("flags")));
  if (!reply.ok) return fail(reply.error);
  const std::string out = sheet::replyJson(reply);
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fputc('\n', stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace jx::cli
