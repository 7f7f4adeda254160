#pragma once

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

namespace jx::document::testing {

// One case of the shared table in tests/cases/*.json:
//   {"name", "request", "reply" (expected, partial), "kept" (optional)}
// Token lists may use a line shorthand, {"line": "w1 w2 ...", "page", "y",
// "x" = 0.1, "h" = 0.015, "sup": [word indices]}: words 0.008 wide per
// character, 0.006 apart; superscript words 0.6 as tall. A picture's `thumb`
// may be a seed number: cell i = (seed × 97 + (i mod 32) × 5 + (i div 32) × 3) mod 256,
// and `rgb` defaults to [128, 128, 128].
struct Case {
  std::string file;
  std::string name;
  nlohmann::json request;
  nlohmann::json reply;
  nlohmann::json kept;
};

std::vector<Case> loadCases(const std::string& folder);

inline void PrintTo(const Case& c, std::ostream* os) { *os << c.file << ": " << c.name; }

// The request with every shorthand written out.
nlohmann::json expandRequest(const nlohmann::json& request);

// Empty when every field of `expected` is in `actual` with the same value
// (numbers within 1e-9, lists of the same length); else where they differ.
std::string partialMismatch(const nlohmann::json& expected, const nlohmann::json& actual,
                            const std::string& path = "");

}  // namespace jx::document::testing
