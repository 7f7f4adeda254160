/*
 * Parses JSON under a nesting limit and turns failures into returned text. A callback watches the
 * depth while the parser runs; the parser's exceptions are caught and their messages cut to one
 * line. The caller's value is replaced only on success.
 */
#include "json_input.h"

namespace jx::cli {
namespace {

using nlohmann::json;

// nlohmann's messages start with "[json.exception.<kind>.<id>] ".
std::string withoutTag(const char* what) {
  std::string text = what;
  if (!text.empty() && text[0] == '[') {
    const std::size_t end = text.find("] ");
    if (end != std::string::npos) text.erase(0, end + 2);
  }
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

}  // namespace

std::string parseJson(std::string_view text, json& out) {
  bool tooDeep = false;
  const json::parser_callback_t limit = [&tooDeep](int depth, json::parse_event_t event, json&) {
    const bool opens =
        event == json::parse_event_t::object_start || event == json::parse_event_t::array_start;
    // The outermost container opens at depth 0, so 64 levels pass and the 65th sets the flag.
    if (opens && depth >= kMaxJsonDepth) tooDeep = true;
    // Once too deep, nothing more is kept: the parser only reads on.
    return !tooDeep;
  };
  const std::string tooDeepError =
      "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
  try {
    json parsed = json::parse(text, limit);
    if (tooDeep) return tooDeepError;
    out = std::move(parsed);
    return {};
  } catch (const json::exception& e) {
    // Malformed text after the limit still throws; the depth error wins.
    if (tooDeep) return tooDeepError;
    return withoutTag(e.what());
  }
}

}  // namespace jx::cli
