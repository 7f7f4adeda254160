/*
 * Wires one httplib server together: the CORS check runs ahead of routing, then come the API
 * routes, then a catch-all GET that answers unknown API paths with JSON and hands other paths to
 * the static site. An error handler gives a body to failures that have none, and an exception
 * handler turns what escapes a route into a 500. The handlers hold a reference to the context and
 * the bare site pointer, so both must outlive the server.
 */
#include "api/install.h"

#include <algorithm>
#include <cstdio>

#include "api/reply.h"
#include "api/routes.h"

namespace juxtra::server {

namespace {

// The slash in the prefix keeps a path such as /v1x out of the API.
bool is_api(const std::string& path) { return path == "/v1" || path.rfind("/v1/", 0) == 0; }

std::string message_for(int status) {
  switch (status) {
    case 400:
      return "The request could not be read.";
    case 404:
      return "There is no API route at this path.";
    case 413:
      return "The request body is larger than this server accepts.";
    case 414:
      return "The request address is too long.";
    default:
      return "The request failed.";
  }
}

}  // namespace

void install(httplib::Server& server, ApiContext& ctx, const Site* site) {
  server.set_pre_routing_handler([&ctx](const httplib::Request& req, httplib::Response& res) {
    return apply_cors(ctx, req, res) ? httplib::Server::HandlerResponse::Handled
                                     : httplib::Server::HandlerResponse::Unhandled;
  });
  add_file_routes(server, ctx);
  add_annotation_routes(server, ctx);
  add_convert_routes(server, ctx);
  // httplib tries GET routes in the order they were added, so this pattern has to stay last or it
  // would hide the GET routes above.
  server.Get(".*", [site](const httplib::Request& req, httplib::Response& res) {
    if (is_api(req.path)) return send_error(res, 404, message_for(404));
    if (!site) {
      res.status = 404;
      return set_body(res, "Not found\n", "text/plain; charset=utf-8");
    }
    site->serve(req, res);
  });
  // Bodies for answers httplib makes itself (unknown routes, oversized payloads).
  server.set_error_handler(
      httplib::Server::HandlerWithResponse([](const httplib::Request& req, httplib::Response& res) {
        // An error that a route answered with its own message passes through unchanged.
        if (has_body(res)) return httplib::Server::HandlerResponse::Unhandled;
        if (is_api(req.path)) {
          send_error(res, res.status, message_for(res.status));
        } else {
          set_body(res, message_for(res.status) + "\n", "text/plain; charset=utf-8");
        }
        return httplib::Server::HandlerResponse::Handled;
      }));
  server.set_exception_handler(
      [](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
        try {
          if (ep) std::rethrow_exception(ep);
        } catch (const std::exception& e) {
          return send_fault(res, e);
        } catch (...) {
        }
        send_error(res, 500, "The server could not complete this request. Try again later.");
      });
}

}  // namespace juxtra::server
