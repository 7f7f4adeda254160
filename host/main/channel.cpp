#include "main/channel.h"

#include <algorithm>

namespace juxtra::channel {

namespace {

RawReply text_reply(unsigned status, const std::string& text) {
  return {status, "text/plain; charset=utf-8", Bytes(text.begin(), text.end())};
}

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

bool starts_with(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

}  // namespace

void CommandTable::add(const std::string& name, Lane lane,
                       std::function<Result(const Input&)> run) {
  commands_[name] = Command{lane, std::move(run)};
}

const Command* CommandTable::find(const std::string& name) const {
  auto it = commands_.find(name);
  return it == commands_.end() ? nullptr : &it->second;
}

const std::string& page_origin() {
#ifdef JUXTRA_DEV_URL
  static const std::string origin = [] {
    std::string url = JUXTRA_DEV_URL;
    const size_t host = url.find("://");
    const size_t path = url.find('/', host == std::string::npos ? 0 : host + 3);
    return path == std::string::npos ? url : url.substr(0, path);
  }();
#else
  static const std::string origin = kAppOrigin;
#endif
  return origin;
}

Decoded decode(RawRequest request, const std::string& allowed) {
  Decoded out;
  // Only the app's own pages may call the host.
  auto origin = request.headers.find("origin");
  if ((origin != request.headers.end() && origin->second != allowed) ||
      !starts_with(request.page_uri, allowed + "/")) {
    out.refusal = text_reply(403, "request from another origin refused");
    return out;
  }
  if (request.method != "POST") {
    out.refusal = text_reply(405, "commands are sent with POST");
    return out;
  }
  const std::string prefix = "ipc://localhost/";
  if (!starts_with(request.uri, prefix)) {
    out.refusal = text_reply(400, "unknown command address");
    return out;
  }
  std::string name = request.uri.substr(prefix.size());
  name = name.substr(0, name.find_first_of("?#"));
  out.command = name;

  std::string type;
  if (auto ct = request.headers.find("content-type"); ct != request.headers.end()) {
    type = lower(ct->second.substr(0, ct->second.find(';')));
    type.erase(type.find_last_not_of(" \t") + 1);
  }
  if (type == "application/octet-stream") {
    out.input.body = std::move(request.body);
  } else if (request.body.empty()) {
    out.input.body = Json::object();
  } else {
    Json args = Json::parse(request.body.begin(), request.body.end(), nullptr, false);
    if (args.is_discarded()) {
      out.refusal = text_reply(400, "invalid JSON arguments");
      return out;
    }
    out.input.body = std::move(args);
  }
  out.input.headers = std::move(request.headers);
  return out;
}

RawReply encode(const Result& result) {
  if (result.error) return text_reply(400, *result.error);
  if (const Bytes* b = std::get_if<Bytes>(&result.value)) {
    return {200, "application/octet-stream", *b};
  }
  const std::string text =
      std::get<Json>(result.value).dump(-1, ' ', false, Json::error_handler_t::replace);
  return {200, "application/json", Bytes(text.begin(), text.end())};
}

std::optional<std::string> string_arg(const Input& input, const char* name) {
  const Json* args = input.args();
  if (!args || !args->is_object()) return std::nullopt;
  auto it = args->find(name);
  if (it == args->end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace juxtra::channel
