#pragma once

#include <gio/gio.h>

#include <string>
#include <variant>

#include "main/channel.h"

namespace juxtra::channel {

// Reads a request body stream to its end, refusing more than `limit` bytes. A read error
// is a failure, never a shorter body.
struct BodyRead {
  Bytes bytes;
  std::optional<RawReply> refusal;
};
BodyRead read_body(GInputStream* stream, const std::string& command, size_t limit);

}  // namespace juxtra::channel
