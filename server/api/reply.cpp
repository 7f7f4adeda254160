/*
 * Builds the responses that handlers send and reads JSON request bodies. Errors go from send_error
 * through send_json to set_body, so they share one shape. When json_body refuses a request it has
 * already written the answer, and its caller only has to return.
 */
#include "api/reply.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace juxtra::server {

void set_body(httplib::Response& res, std::string body, const std::string& content_type) {
  // An empty body is set as plain content, so has_body reports false for it and the error handler
  // may still fill it.
  if (body.empty()) {
    res.set_content(body, content_type);
    return;
  }
  // The provider runs after the handler has returned, so the lambda shares ownership of the text
  // to keep it alive.
  auto data = std::make_shared<std::string>(std::move(body));
  res.set_content_provider(data->size(), content_type,
                           [data](size_t offset, size_t length, httplib::DataSink& sink) {
                             // The length is cut to what is left: with 10 bytes and offset 8, a
                             // request for 4 writes 2.
                             const size_t n = std::min(length, data->size() - offset);
                             return sink.write(data->data() + offset, n);
                           });
}

bool has_body(const httplib::Response& res) {
  return !res.body.empty() || static_cast<bool>(res.content_provider_);
}

void send_json(httplib::Response& res, int status, const Json& body) {
  res.status = status;
  // The replace handler puts U+FFFD where the text is not valid UTF-8; the default would throw.
  set_body(res, body.dump(-1, ' ', false, Json::error_handler_t::replace),
           "application/json; charset=utf-8");
}

void send_error(httplib::Response& res, int status, const std::string& message) {
  send_json(res, status, {{"success", false}, {"message", message}});
}

std::string size_text(size_t bytes) {
  // A larger unit is used only when it divides evenly: 65536 gives 64 KiB, but 1536 stays 1536
  // bytes.
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

std::optional<Json> json_body(const httplib::Request& req, httplib::Response& res, size_t limit,
                              const std::string& what) {
  if (req.body.size() > limit) {
    send_error(res, 413, "The " + what + " is larger than the " + size_text(limit) + " limit.");
    return std::nullopt;
  }
  std::string media = req.get_header_value("Content-Type");
  // Parameters and trailing blanks go first, then case is folded, so "Application/JSON ;
  // charset=utf-8" is accepted. Without a semicolon find gives npos and substr keeps the whole
  // value.
  media = media.substr(0, media.find(';'));
  media.erase(media.find_last_not_of(" \t") + 1);
  for (char& c : media) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (media != "application/json") {
    send_error(res, 415, "Send the request body as JSON (Content-Type: application/json).");
    return std::nullopt;
  }
  // With exceptions turned off, a syntax error comes back as a discarded value.
  Json body = Json::parse(req.body, nullptr, false);
  if (body.is_discarded()) {
    send_error(res, 400, "The request body is not valid JSON.");
    return std::nullopt;
  }
  if (!body.is_object()) {
    send_error(res, 400, "The request body must be a JSON object.");
    return std::nullopt;
  }
  return body;
}

void send_fault(httplib::Response& res, const std::exception& e) {
  std::fprintf(stderr, "juxtra-server: %s\n", e.what());
  send_error(res, 500, "The server could not complete this request. Try again later.");
}

}  // namespace juxtra::server
