#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace juxtra::channel {

using Json = nlohmann::json;
using Bytes = std::vector<uint8_t>;

// Request headers with lower-cased names; values are the raw header bytes.
using Headers = std::map<std::string, std::string>;

// What a command receives: named arguments (JSON) or a raw byte body, plus the headers.
struct Input {
  std::variant<Json, Bytes> body;
  Headers headers;

  const Json* args() const { return std::get_if<Json>(&body); }
  const Bytes* bytes() const { return std::get_if<Bytes>(&body); }
};

// A command's answer: a JSON value or raw bytes, or an error text.
struct Result {
  std::variant<Json, Bytes> value;
  std::optional<std::string> error;

  static Result json(Json v) { return {std::move(v), std::nullopt}; }
  static Result bytes(Bytes b) { return {std::move(b), std::nullopt}; }
  static Result fail(std::string text) { return {Json(nullptr), std::move(text)}; }
  bool ok() const { return !error.has_value(); }
};

// Where a command runs: on the main thread, in the save lane (one dialog at a time), in the
// conversion lane (at most two at once), or in the lane for short background calls.
enum class Lane { kMain, kTask, kBlocking, kShort };

// Body limits: named arguments are small; raw bodies carry user files.
inline constexpr size_t kArgsBodyLimit = size_t{1} << 20;
inline constexpr size_t kFileBodyLimit = size_t{512} << 20;
// Deepest nesting accepted in named arguments.
inline constexpr size_t kMaxJsonDepth = 64;

struct Command {
  Lane lane;
  std::function<Result(const Input&)> run;
  size_t max_body = kArgsBodyLimit;
};

class CommandTable {
 public:
  void add(const std::string& name, Lane lane, std::function<Result(const Input&)> run,
           size_t max_body = kArgsBodyLimit);
  const Command* find(const std::string& name) const;

 private:
  std::map<std::string, Command> commands_;
};

// The parts of an ipc:// request the channel looks at.
struct RawRequest {
  std::string method;
  std::string uri;
  Headers headers;
  Bytes body;
  std::string page_uri;  // address of the page that sent it
};

struct RawReply {
  unsigned status;
  std::string content_type;
  Bytes body;
};

inline constexpr const char* kAppOrigin = "app://localhost";

// The origin allowed to call the host: the app's own, or a development server's
// ("http://localhost:5173") in development builds.
const std::string& page_origin();

// The request without its body: checked before a single body byte is read.
struct RequestHead {
  std::string method;
  std::string uri;
  Headers headers;
  std::string page_uri;
};

// Checks origin, method and address, then looks the command up. Either `command` is set or
// `refusal` is.
struct Routed {
  std::string name;
  const Command* command = nullptr;
  std::optional<RawReply> refusal;
};
Routed route(const RequestHead& head, const CommandTable& table,
             const std::string& origin = page_origin());

// Turns a body into the command's input by its content type: raw bytes, or named arguments
// (JSON object or other value, nested at most kMaxJsonDepth deep). Fails with a 400 refusal.
struct Parsed {
  Input input;
  std::optional<RawReply> refusal;
};
Parsed parse_input(Headers headers, Bytes body);

// Refusal for a body over a command's limit.
RawReply too_large(const std::string& name, size_t limit);

// Whether a JSON text nests arrays and objects deeper than `max_depth` (strings skipped).
bool nested_deeper_than(const Bytes& text, size_t max_depth);

// route + limit + parse_input for a request whose body is already read.
struct Decoded {
  std::string command;
  const Command* target = nullptr;
  Input input;
  std::optional<RawReply> refusal;
};
Decoded decode(RawRequest request, const CommandTable& table,
               const std::string& origin = page_origin());

RawReply encode(const Result& result);

// Reads a string field of a JSON argument record.
std::optional<std::string> string_arg(const Input& input, const char* name);

}  // namespace juxtra::channel
