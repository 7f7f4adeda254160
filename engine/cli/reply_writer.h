#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "table_worker.h"

namespace jx::cli {

// Writes to a file through one bounded buffer, so that a large answer is never
// held twice in memory.
class StreamWriter {
 public:
  explicit StreamWriter(std::FILE* file) : file_(file) { buffer_.reserve(kFlushAt + 4096); }
  ~StreamWriter() { flush(); }
  StreamWriter(const StreamWriter&) = delete;
  StreamWriter& operator=(const StreamWriter&) = delete;

  // The buffer to append to; call done() after each append.
  std::string& buffer() { return buffer_; }
  void done() {
    if (buffer_.size() >= kFlushAt) flush();
  }
  void write(std::string_view text) {
    buffer_.append(text);
    done();
  }
  // A JSON string literal of `text`, escaped piece by piece.
  void writeJsonString(std::string_view text);
  // False when anything could not be written.
  bool flush();

 private:
  static constexpr std::size_t kFlushAt = 1 << 20;
  std::FILE* file_;
  std::string buffer_;
  bool ok_ = true;
};

// The reply record as JSON text, the same text as sheet::replyJson, with the
// table's HTML made beforehand (sheet::renderHtml).
void writeReplyJson(StreamWriter& out, const sheet::TableReply& reply, std::string_view html);

}  // namespace jx::cli
