/*
 * Decides whether an ipc request may run and converts its body and answer, without touching
 * threads or WebKit objects. route settles origin, method and command from the head alone,
 * parse_input turns the body into an Input, and encode turns the command's Result into a reply.
 * Refusals travel as ready-made replies instead of exceptions, so a caller checks `refusal` before
 * using anything else. Command pointers handed out point into the CommandTable, which must outlive
 * them.
 */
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

void CommandTable::add(const std::string& name, Lane lane, std::function<Result(const Input&)> run,
                       size_t max_body) {
  // Adding a name again replaces its command. There is no lock, so the table is to be filled
  // before other threads use its entries.
  commands_[name] = Command{lane, std::move(run), max_body};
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

Routed route(const RequestHead& head, const CommandTable& table, const std::string& allowed) {
  Routed out;
  // Only the app's own pages may call the host.
  auto origin = head.headers.find("origin");
  if ((origin != head.headers.end() && origin->second != allowed) ||
      !starts_with(head.page_uri, allowed + "/")) {
    out.refusal = text_reply(403, "request from another origin refused");
    return out;
  }
  if (head.method != "POST") {
    out.refusal = text_reply(405, "commands are sent with POST");
    return out;
  }
  const std::string prefix = "ipc://localhost/";
  if (!starts_with(head.uri, prefix)) {
    out.refusal = text_reply(400, "unknown command address");
    return out;
  }
  out.name = head.uri.substr(prefix.size());
  out.name = out.name.substr(0, out.name.find_first_of("?#"));
  out.command = table.find(out.name);
  if (!out.command) out.refusal = text_reply(400, "unknown command " + out.name);
  return out;
}

RawReply too_large(const std::string& name, size_t limit) {
  const size_t mib = limit >> 20;
  return text_reply(
      413, "request body too large: " + name + " accepts at most " + std::to_string(mib) + " MiB");
}

// Scans the raw bytes, so deep input is refused before the parser builds anything. With max_depth
// 2, "[[1]]" passes and the third "[" of "[[[" returns true. Bracket kinds aren't matched up;
// malformed text is left to the parser, and the depth check on closing brackets keeps the unsigned
// counter from wrapping.
bool nested_deeper_than(const Bytes& text, size_t max_depth) {
  size_t depth = 0;
  bool in_string = false;
  bool escaped = false;
  for (uint8_t c : text) {
    if (in_string) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > max_depth) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return false;
}

Parsed parse_input(Headers headers, Bytes body) {
  Parsed out;
  std::string type;
  if (auto ct = headers.find("content-type"); ct != headers.end()) {
    // Parameters, case and blanks are dropped: "Application/Octet-Stream ; x=1" becomes
    // "application/octet-stream".
    type = lower(ct->second.substr(0, ct->second.find(';')));
    type.erase(0, type.find_first_not_of(" \t"));
    type.erase(type.find_last_not_of(" \t") + 1);
  }
  if (type == "application/octet-stream") {
    out.input.body = std::move(body);
  } else if (body.empty()) {
    out.input.body = Json::object();
  } else {
    if (nested_deeper_than(body, kMaxJsonDepth)) {
      out.refusal = text_reply(400, "JSON arguments nested too deeply");
      return out;
    }
    // The last argument turns exceptions off, so bad JSON comes back as a discarded value.
    Json args = Json::parse(body.begin(), body.end(), nullptr, false);
    if (args.is_discarded()) {
      out.refusal = text_reply(400, "invalid JSON arguments");
      return out;
    }
    out.input.body = std::move(args);
  }
  out.input.headers = std::move(headers);
  return out;
}

Decoded decode(RawRequest request, const CommandTable& table, const std::string& allowed) {
  Decoded out;
  const Routed routed =
      route({request.method, request.uri, request.headers, request.page_uri}, table, allowed);
  out.command = routed.name;
  out.target = routed.command;
  if (routed.refusal) {
    out.refusal = routed.refusal;
    return out;
  }
  if (request.body.size() > routed.command->max_body) {
    out.refusal = too_large(routed.name, routed.command->max_body);
    return out;
  }
  Parsed parsed = parse_input(std::move(request.headers), std::move(request.body));
  out.refusal = std::move(parsed.refusal);
  out.input = std::move(parsed.input);
  return out;
}

RawReply encode(const Result& result) {
  if (result.error) return text_reply(400, *result.error);
  if (const Bytes* b = std::get_if<Bytes>(&result.value)) {
    return {200, "application/octet-stream", *b};
  }
  // Invalid UTF-8 in a string is replaced; the default handler would throw here.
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
