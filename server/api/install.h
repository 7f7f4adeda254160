#pragma once

#include <httplib.h>

#include "api/context.h"
#include "static/site.h"

namespace juxtra::server {

// Routes, CORS, error bodies and the static site (when `site` is given) on one server.
void install(httplib::Server& server, ApiContext& ctx, const Site* site);

}  // namespace juxtra::server
