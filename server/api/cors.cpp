/*
 * Decides from the Origin header whether a request may go on and sets the CORS headers. It returns
 * true when the response is complete and the route must not run, and false when handling
 * continues.
 */
#include <algorithm>

#include "api/reply.h"
#include "api/routes.h"

namespace juxtra::server {

bool apply_cors(const ApiContext& ctx, const httplib::Request& req, httplib::Response& res) {
  const bool preflight = req.method == "OPTIONS";
  if (!req.has_header("Origin")) {
    if (!preflight) return false;
    res.status = 204;
    res.set_header("Allow", "GET, POST, PUT, PATCH, DELETE, OPTIONS");
    return true;
  }
  const std::string origin = req.get_header_value("Origin");
  // The whole origin string must match an entry exactly, including scheme and port.
  const bool allowed = std::find(ctx.allowed_origins.begin(), ctx.allowed_origins.end(), origin) !=
                       ctx.allowed_origins.end();
  // Set for allowed and refused origins alike, since the answer differs by origin and a shared
  // cache must keep them apart.
  res.set_header("Vary", "Origin");
  if (allowed) {
    res.set_header("Access-Control-Allow-Origin", origin);
    if (!preflight) return false;
    res.status = 204;
    res.set_header("Access-Control-Allow-Methods", "GET, POST, PUT, PATCH, DELETE");
    res.set_header("Access-Control-Allow-Headers", "Content-Type, Authorization");
    res.set_header("Access-Control-Max-Age", "600");
    return true;
  }
  // Reads may go ahead (the browser keeps the answer from the page); writes may not.
  if (req.method == "GET" || req.method == "HEAD") return false;
  // A preflight from an unlisted origin also ends here, as OPTIONS is neither GET nor HEAD.
  send_error(res, 403, "Requests from the origin " + origin + " are not allowed.");
  return true;
}

}  // namespace juxtra::server
