#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace jx::cli {

// Deepest nesting of arrays and objects accepted in any JSON the driver reads.
inline constexpr int kMaxJsonDepth = 64;

// Parses `text` into `out`; empty on success, else the reason in one line.
// Deeper nesting is refused while parsing, before any value is built, so
// that nothing later (copies, destruction, output) recurses too deeply.
std::string parseJson(std::string_view text, nlohmann::json& out);

}  // namespace jx::cli
