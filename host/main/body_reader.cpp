/*
 * Drains a request body stream into memory while holding it to a command's byte limit. A seekable
 * stream is measured first, so an oversized body is refused before any copy and a fitting one gets
 * its buffer in one reservation. The read loop checks the running total again, which covers
 * streams whose size can't be learned beforehand. On failure the bytes are left empty and the
 * refusal is set.
 */
#include "main/body_reader.h"

#include <algorithm>

namespace juxtra::channel {

BodyRead read_body(GInputStream* stream, const std::string& command, size_t limit) {
  BodyRead out;
  if (!stream) return out;
  constexpr size_t kChunk = 256 * 1024;
  // WebKit hands bodies over as memory streams: their size is known before any copy.
  if (G_IS_SEEKABLE(stream) && g_seekable_can_seek(G_SEEKABLE(stream))) {
    GSeekable* seekable = G_SEEKABLE(stream);
    const goffset start = g_seekable_tell(seekable);
    if (g_seekable_seek(seekable, 0, G_SEEK_END, nullptr, nullptr)) {
      const goffset size = g_seekable_tell(seekable) - start;
      if (!g_seekable_seek(seekable, start, G_SEEK_SET, nullptr, nullptr)) {
        out.refusal = RawReply{400, "text/plain; charset=utf-8", {}};
        const std::string text = "could not read the request body";
        out.refusal->body.assign(text.begin(), text.end());
        return out;
      }
      if (size > 0 && static_cast<uint64_t>(size) > limit) {
        out.refusal = too_large(command, limit);
        return out;
      }
      // The spare byte leaves room for the read that reports the end: a 10-byte body reserves 11,
      // so the final 0-byte read needs no new allocation.
      if (size > 0) out.bytes.reserve(static_cast<size_t>(size) + 1);
    }
  }
  for (;;) {
    const size_t used = out.bytes.size();
    if (used > limit) {
      out.bytes = {};
      out.refusal = too_large(command, limit);
      return out;
    }
    // Grows by chunks; a body can overrun the limit by at most one chunk before it is refused.
    const size_t room = out.bytes.capacity() > used ? out.bytes.capacity() - used : kChunk;
    // Asking for zero bytes would look like end of stream, hence at least 1; one read is capped at
    // 64 chunks, 16 MiB.
    out.bytes.resize(used + std::min(std::max<size_t>(room, 1), kChunk * 64));
    GError* error = nullptr;
    const gssize n = g_input_stream_read(stream, out.bytes.data() + used, out.bytes.size() - used,
                                         nullptr, &error);
    if (n < 0) {
      const std::string why = error ? error->message : "unknown error";
      g_clear_error(&error);
      out.bytes = {};
      const std::string text = "could not read the request body: " + why;
      out.refusal = RawReply{400, "text/plain; charset=utf-8", Bytes(text.begin(), text.end())};
      return out;
    }
    out.bytes.resize(used + static_cast<size_t>(n));
    if (n == 0) break;
  }
  if (out.bytes.size() > limit) {
    out.bytes = {};
    out.refusal = too_large(command, limit);
  }
  return out;
}

}  // namespace juxtra::channel
