#pragma once

#include <httplib.h>

#include "api/context.h"

namespace juxtra::server {

// Share ids and comment ids in paths.
inline constexpr const char* kSharePath = R"(/v1/files/([A-Za-z0-9_-]{1,64})/)";
inline constexpr const char* kCommentsPath = R"(/v1/files/([A-Za-z0-9_-]{1,64})/annotations/)";
inline constexpr const char* kCommentPath =
    R"(/v1/files/([A-Za-z0-9_-]{1,64})/annotations/([A-Za-z0-9._~-]{1,128})/)";

void add_file_routes(httplib::Server& server, ApiContext& ctx);
void add_annotation_routes(httplib::Server& server, ApiContext& ctx);
void add_convert_routes(httplib::Server& server, ApiContext& ctx);

// Answers preflights and refuses writes from origins not allowed; adds the CORS headers.
// Returns true when the request was answered.
bool apply_cors(const ApiContext& ctx, const httplib::Request& req, httplib::Response& res);

}  // namespace juxtra::server
