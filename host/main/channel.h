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

// Where a command runs: short ones on the main thread, the rest on worker threads.
enum class Lane { kMain, kTask, kBlocking };

struct Command {
  Lane lane;
  std::function<Result(const Input&)> run;
};

class CommandTable {
 public:
  void add(const std::string& name, Lane lane, std::function<Result(const Input&)> run);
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

// Checks the request's origin, then returns the command name and its input, or a refusal.
struct Decoded {
  std::string command;
  Input input;
  std::optional<RawReply> refusal;
};
Decoded decode(RawRequest request, const std::string& origin = page_origin());

RawReply encode(const Result& result);

// Reads a string field of a JSON argument record.
std::optional<std::string> string_arg(const Input& input, const char* name);

}  // namespace juxtra::channel
