#pragma once

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace juxtra::server {

using Json = nlohmann::json;

// Sets the body as it is: never compressed on the fly (httplib would otherwise compress text
// types per request at brotli's slowest setting).
void set_body(httplib::Response& res, std::string body, const std::string& content_type);

// True when a handler already gave the response a body.
bool has_body(const httplib::Response& res);

void send_json(httplib::Response& res, int status, const Json& body);

// {success:false, message} with the given status.
void send_error(httplib::Response& res, int status, const std::string& message);

// The request body as a JSON object, or nullopt after answering with the reason
// (wrong content type, too large, malformed, not an object).
std::optional<Json> json_body(const httplib::Request& req, httplib::Response& res, size_t limit,
                              const std::string& what);

// "64 MiB", "64 KiB", "200 bytes".
std::string size_text(size_t bytes);

// The message for a server fault; details go to the log.
void send_fault(httplib::Response& res, const std::exception& e);

// A route handler that answers 500 with a plain message when `f` throws.
template <typename Ctx, typename F>
httplib::Server::Handler guarded(Ctx& ctx, F f) {
  return [&ctx, f](const httplib::Request& req, httplib::Response& res) {
    try {
      f(ctx, req, res);
    } catch (const std::exception& e) {
      send_fault(res, e);
    }
  };
}

}  // namespace juxtra::server
