#pragma once

#include <nlohmann/json.hpp>

#include "store/share_store.h"

namespace juxtra::server {

// A stored comment as clients see it.
nlohmann::json comment_json(const Comment& c);

// A share with its comments as clients see it.
nlohmann::json share_json(const Share& s);

}  // namespace juxtra::server
