/*
 * Loads comparison test cases from JSON files and checks replies against them. Cases may use
 * shorthand, a line of text in place of separate words or a number in place of a thumbnail, which
 * is expanded while loading, so that callers receive full requests. The mismatch check walks the
 * expected and actual JSON together and returns the first difference with its path, or an empty
 * string when they agree.
 */
#include "case_table.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace jx::document::testing {
namespace {

using nlohmann::json;

// Counts the bytes that are not UTF-8 continuation bytes, so an accented letter adds one
// character's width, not two.
size_t codePoints(const std::string& s) {
  return static_cast<size_t>(
      std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Entries without "line" pass through unchanged. A line is split at white space and laid out from
// left to right: "ab cd" gives x 0.1 with width 0.016, then x 0.122 after the 0.006 gap.
json expandTokens(const json& list) {
  json out = json::array();
  for (const json& entry : list) {
    if (!entry.contains("line")) {
      out.push_back(entry);
      continue;
    }
    const std::string line = entry["line"];
    const int page = entry.value("page", 1);
    const double y = entry.value("y", 0.1);
    const double h = entry.value("h", 0.015);
    double x = entry.value("x", 0.1);
    const json sup = entry.value("sup", json::array());
    std::istringstream words(line);
    std::string word;
    for (int i = 0; words >> word; ++i) {
      // "sup" lists word indexes within the line, counted from 0; those words get 0.6 of the
      // height but keep the line's y.
      const bool isSup = std::find(sup.begin(), sup.end(), json(i)) != sup.end();
      const double w = 0.008 * static_cast<double>(codePoints(word));
      json token = {{"page", page}, {"text", word}, {"x", x},
                    {"y", y},       {"w", w},       {"h", isSup ? 0.6 * h : h}};
      if (isSup) token["sup"] = true;
      out.push_back(token);
      x += w + 0.006;
    }
  }
  return out;
}

json expandFigures(const json& list) {
  json out = json::array();
  for (json figure : list) {
    // A number seeds a repeatable 32 by 32 pattern: seed 1 gives 97 in the first cell and 105 at
    // index 33. Equal seeds give equal thumbnails.
    if (figure["thumb"].is_number()) {
      const int seed = figure["thumb"];
      json thumb = json::array();
      for (int i = 0; i < 1024; ++i)
        thumb.push_back((seed * 97 + (i % 32) * 5 + (i / 32) * 3) % 256);
      figure["thumb"] = thumb;
    }
    if (!figure.contains("rgb")) figure["rgb"] = {128, 128, 128};
    out.push_back(figure);
  }
  return out;
}

}  // namespace

json expandRequest(const json& request) {
  json out = request;
  out["original"] = expandTokens(request.at("original"));
  out["modified"] = expandTokens(request.at("modified"));
  if (request.contains("figures")) {
    out["figures"]["original"] = expandFigures(request["figures"].at("original"));
    out["figures"]["modified"] = expandFigures(request["figures"].at("modified"));
  }
  return out;
}

std::vector<Case> loadCases(const std::string& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  // Directory order is unspecified; sorting keeps the order of cases the same on each run.
  std::sort(files.begin(), files.end());
  std::vector<Case> cases;
  for (const auto& path : files) {
    std::ifstream in(path);
    // Malformed JSON throws here, and a missing required key throws at at(), so a broken case file
    // stops the load instead of being skipped.
    const json doc = json::parse(in);
    for (const json& c : doc.at("cases")) {
      cases.push_back(Case{path.filename().string(), c.at("name"), expandRequest(c.at("request")),
                           c.at("reply"), c.value("kept", json())});
    }
  }
  return cases;
}

std::string partialMismatch(const json& expected, const json& actual, const std::string& path) {
  const std::string here = path.empty() ? "reply" : path;
  if (expected.is_object()) {
    if (!actual.is_object()) return here + ": expected a record, got " + actual.dump();
    // Walks the expected keys alone, so a case may name just the fields it cares about; extra keys
    // in the reply are ignored. Arrays are stricter and must match in length.
    for (const auto& [key, value] : expected.items()) {
      if (!actual.contains(key)) return here + "." + key + ": missing";
      if (std::string m = partialMismatch(value, actual[key], here + "." + key); !m.empty())
        return m;
    }
    return {};
  }
  if (expected.is_array()) {
    if (!actual.is_array() || actual.size() != expected.size()) {
      return here + ": expected " + std::to_string(expected.size()) + " entries, got " +
             actual.dump().substr(0, 400);
    }
    for (size_t i = 0; i < expected.size(); ++i) {
      const std::string at = here + "[" + std::to_string(i) + "]";
      if (std::string m = partialMismatch(expected[i], actual[i], at); !m.empty()) return m;
    }
    return {};
  }
  if (expected.is_number() && actual.is_number()) {
    // Numbers compare as doubles with a small tolerance, so 1 equals 1.0 and rounding in computed
    // positions does not fail a case.
    if (std::abs(expected.get<double>() - actual.get<double>()) <= 1e-9) return {};
  } else if (expected == actual) {
    return {};
  }
  return here + ": expected " + expected.dump() + ", got " + actual.dump();
}

}  // namespace jx::document::testing
