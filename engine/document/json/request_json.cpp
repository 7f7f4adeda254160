/*
 * Converts a parsed JSON record into a compare request and stops at the first malformed part with
 * std::invalid_argument. Small readers each check one kind of value and carry the path of the
 * field, so that the message points to the exact spot. Only shape and number ranges are checked
 * here; whether page numbers fit the page counts is left to validateRequest.
 */
#include "request_json.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace jx::document {
namespace {

using nlohmann::json;

// Joins path and complaint into one line, such as "original[3].page must be a whole number".
[[noreturn]] void bad(const std::string& where, const char* what) {
  throw std::invalid_argument(where + " " + what);
}

// Returns a reference into the parsed record, so it is valid only while that record lives.
const json& field(const json& object, const char* name, const std::string& where) {
  const auto it = object.find(name);
  if (it == object.end()) bad(where + "." + name, "is missing");
  return *it;
}

double number(const json& object, const char* name, const std::string& where) {
  const json& v = field(object, name, where);
  if (!v.is_number()) bad(where + "." + name, "must be a number");
  const double d = v.get<double>();
  if (!std::isfinite(d)) bad(where + "." + name, "must be finite");
  return d;
}

int32_t integer(const json& v, const std::string& where) {
  if (!v.is_number()) bad(where, "must be a whole number");
  const double d = v.get<double>();
  // The range is tested before the cast, which would be undefined for a value outside int32_t.
  // Written as a negated test, it refuses NaN too. A value of 3.0 passes as 3, while 3.5 is
  // refused.
  if (!(d >= -2147483648.0 && d <= 2147483647.0) || std::floor(d) != d) {
    bad(where, "must be a whole number");
  }
  return static_cast<int32_t>(d);
}

// Absent and null both mean false; other non-boolean values, such as 1 or "true", are refused
// rather than converted.
bool flag(const json& object, const char* name, const std::string& where) {
  const auto it = object.find(name);
  if (it == object.end() || it->is_null()) return false;
  if (!it->is_boolean()) bad(where + "." + name, "must be true or false");
  return it->get<bool>();
}

const json& object(const json& record, const char* name, const std::string& where) {
  const json& v = field(record, name, where);
  if (!v.is_object()) bad(where + "." + name, "must be a record");
  return v;
}

std::vector<WordToken> tokensOf(const json& list, const std::string& where) {
  if (!list.is_array()) bad(where, "must be a list of words");
  std::vector<WordToken> tokens;
  tokens.reserve(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    const json& t = list[i];
    const std::string at = where + "[" + std::to_string(i) + "]";
    if (!t.is_object()) bad(at, "must be a word record");
    WordToken token;
    token.page = integer(field(t, "page", at), at + ".page");
    const json& text = field(t, "text", at);
    if (!text.is_string()) bad(at + ".text", "must be a string");
    token.text = text.get<std::string>();
    token.x = number(t, "x", at);
    token.y = number(t, "y", at);
    token.w = number(t, "w", at);
    token.h = number(t, "h", at);
    token.sup = flag(t, "sup", at);
    tokens.push_back(std::move(token));
  }
  return tokens;
}

template <size_t N>
void bytesOf(const json& list, std::array<uint8_t, N>& out, const std::string& where) {
  if (!list.is_array() || list.size() != N) {
    bad(where, ("must be a list of " + std::to_string(N) + " values").c_str());
  }
  for (size_t i = 0; i < N; ++i) {
    const json& v = list[i];
    if (!v.is_number()) bad(where, "must hold numbers 0..255");
    const double d = v.get<double>();
    // The range is checked before rounding: 254.6 is stored as 255, but 255.4 is refused. This
    // keeps the cast to a byte from wrapping.
    if (!(d >= 0 && d <= 255)) bad(where, "must hold numbers 0..255");
    out[i] = static_cast<uint8_t>(std::lround(d));
  }
}

std::vector<FigureRecord> figuresOf(const json& list, const std::string& where) {
  if (!list.is_array()) bad(where, "must be a list of pictures");
  std::vector<FigureRecord> figures;
  figures.reserve(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    const json& f = list[i];
    const std::string at = where + "[" + std::to_string(i) + "]";
    if (!f.is_object()) bad(at, "must be a picture record");
    FigureRecord figure;
    figure.page = integer(field(f, "page", at), at + ".page");
    figure.x = number(f, "x", at);
    figure.y = number(f, "y", at);
    figure.w = number(f, "w", at);
    figure.h = number(f, "h", at);
    // The size in "pt" is a nested record, so its path grows by one step, as in
    // "figures.original[0].pt.w".
    const json& pt = object(f, "pt", at);
    figure.ptW = number(pt, "w", at + ".pt");
    figure.ptH = number(pt, "h", at + ".pt");
    // The length of each list must equal the size of the array it fills; shorter or longer lists
    // are refused, not padded or cut.
    bytesOf(field(f, "thumb", at), figure.thumb, at + ".thumb");
    bytesOf(field(f, "rgb", at), figure.rgb, at + ".rgb");
    figures.push_back(figure);
  }
  return figures;
}

}  // namespace

// Both token lists and the page counts are required, while "rich", "figures" and "ignore" may be
// absent or null. The ignore options go out through the parameter because they are not part of the
// request.
CompareRequest requestFromJson(const json& record, IgnoreOptions& ignore) {
  if (!record.is_object()) bad("request", "must be a record");
  CompareRequest request;
  request.original = tokensOf(field(record, "original", "request"), "original");
  request.modified = tokensOf(field(record, "modified", "request"), "modified");
  const json& counts = object(record, "pageCounts", "request");
  request.originalPages = integer(field(counts, "original", "pageCounts"), "pageCounts.original");
  request.modifiedPages = integer(field(counts, "modified", "pageCounts"), "pageCounts.modified");
  // When absent, request.rich keeps the value it was constructed with. When given, a flag left out
  // counts as false.
  if (const auto rich = record.find("rich"); rich != record.end() && !rich->is_null()) {
    if (!rich->is_object()) bad("request.rich", "must be a record");
    request.rich = RichOptions{flag(*rich, "moved", "rich"), flag(*rich, "lists", "rich"),
                               flag(*rich, "formatting", "rich"), flag(*rich, "images", "rich")};
  }
  if (const auto figures = record.find("figures"); figures != record.end() && !figures->is_null()) {
    if (!figures->is_object()) bad("request.figures", "must be a record");
    // Once "figures" is given, both sides must be present, though either list may be empty.
    request.originalFigures = figuresOf(field(*figures, "original", "figures"), "figures.original");
    request.modifiedFigures = figuresOf(field(*figures, "modified", "figures"), "figures.modified");
  }
  // Clears whatever the caller passed in, so options from an earlier request cannot carry over. If
  // an earlier field throws, the caller's value is still untouched.
  ignore = IgnoreOptions{};
  if (const auto it = record.find("ignore"); it != record.end() && !it->is_null()) {
    if (!it->is_object()) bad("request.ignore", "must be a record");
    ignore = IgnoreOptions{flag(*it, "headersFooters", "ignore"), flag(*it, "footnotes", "ignore")};
  }
  return request;
}

}  // namespace jx::document
