#pragma once

#include <nlohmann/json.hpp>

#include "document/records.h"

namespace jx::document {

// A compare request read from its JSON record; the optional `ignore` field goes
// to `ignore`. Throws std::invalid_argument naming the first bad field.
CompareRequest requestFromJson(const nlohmann::json& record, IgnoreOptions& ignore);

}  // namespace jx::document
