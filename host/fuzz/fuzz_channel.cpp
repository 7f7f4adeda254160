// Feeds arbitrary requests through the command channel's decoding: the input is split at the
// first two NUL bytes into the address, a header block ("name: value" lines) and the body.
#include <cstddef>
#include <cstdint>
#include <string>

#include "main/channel.h"

namespace {

using namespace juxtra::channel;

// Built on the first call and reused for later inputs. The handlers are placeholders, since
// requests are decoded here but not run; save_file accepts bodies up to 512 MiB, the other two up
// to the default 1 MiB.
const CommandTable& table() {
  static const CommandTable t = [] {
    CommandTable t;
    const auto none = [](const Input&) { return Result::json(nullptr); };
    t.add("save_file", Lane::kTask, none, kFileBodyLimit);
    t.add("detect_converter", Lane::kShort, none);
    t.add("open_url", Lane::kMain, none);
    return t;
  }();
  return t;
}

// Returns the bytes before the next NUL and moves data and size past it through the references.
// From "ab", NUL, "cd" it returns "ab", consumes 3 bytes and leaves "cd". Without a NUL it takes
// everything, and later calls return empty text.
std::string next_part(const uint8_t*& data, size_t& size) {
  size_t n = 0;
  while (n < size && data[n] != 0) ++n;
  std::string part(reinterpret_cast<const char*>(data), n);
  const size_t used = n < size ? n + 1 : n;
  data += used;
  size -= used;
  return part;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RawRequest request;
  request.method = "POST";
  request.page_uri = "app://localhost/";
  request.uri = next_part(data, size);
  const std::string header_block = next_part(data, size);
  size_t start = 0;
  while (start < header_block.size()) {
    size_t end = header_block.find('\n', start);
    if (end == std::string::npos) end = header_block.size();
    const std::string line = header_block.substr(start, end - start);
    const size_t colon = line.find(':');
    if (colon != std::string::npos) {
      std::string name = line.substr(0, colon);
      for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      // The value keeps any space after the colon, and a repeated name replaces the earlier value.
      request.headers[name] = line.substr(colon + 1);
    }
    start = end + 1;
  }
  request.body.assign(data, data + size);
  // Passing the origin explicitly, to match page_uri above, keeps the run independent of
  // page_origin().
  Decoded decoded = decode(std::move(request), table(), "app://localhost");
  if (!decoded.refusal) {
    (void)string_arg(decoded.input, "url");
    (void)encode(Result::json(decoded.input.args() ? *decoded.input.args() : Json()));
  }
  return 0;
}
