// JavaScript binding of the table worker. Requests cross the boundary in
// packed form (packed_request.h) or as JSON text, written straight into engine
// memory; replies are read from a view of engine memory, as JSON text or in
// the binary form of binary_codec.h.
#include <emscripten/bind.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "json_text.h"
#include "table_worker.h"

namespace {

using namespace jx::sheet;

class TableEngine {
 public:
  // A request record as JSON text; the reply record as JSON text (a result
  // or an error record, never an exception).
  std::string request(const std::string& json) { return worker_.handleJson(json); }

  // Buffer of n bytes for the request's UTF-8 text (valid until run()).
  // Not cleared first: the caller writes what run() reads.
  emscripten::val inputBuffer(std::size_t n) {
    input_.reset();
    input_.reset(new char[n > 0 ? n : 1]);
    inputSize_ = n;
    return emscripten::val(
        emscripten::typed_memory_view(n, reinterpret_cast<std::uint8_t*>(input_.get())));
  }
  // Answers the JSON request in the first n bytes of the input buffer; returns
  // the reply's byte length.
  std::size_t run(std::size_t n) {
    return answer(n, [&](auto request, std::size_t size) {
      return worker_.consumeJson(std::move(request), size);
    });
  }
  // The same with the reply in binary form (binary_codec.h).
  std::size_t runBinaryReply(std::size_t n) {
    return answer(n, [&](auto request, std::size_t size) {
      return worker_.consumeJsonBinaryReply(std::move(request), size);
    });
  }
  // The same for a packed "diff" request (packed_request.h).
  std::size_t runPackedBinaryReply(std::size_t n) {
    return answer(n, [&](auto request, std::size_t size) {
      return worker_.consumePackedBinaryReply(std::move(request), size);
    });
  }
  // The reply's UTF-8 text (valid until the next call).
  emscripten::val replyBuffer() {
    return emscripten::val(emscripten::typed_memory_view(
        reply_.size(), reinterpret_cast<std::uint8_t*>(reply_.data())));
  }
  void releaseReply() { std::string().swap(reply_); }
  // Drops the last "diff"'s alignment before a new one is written in, so that
  // the new request and its work reuse that memory instead of fresh pages.
  void forgetAlignment() { worker_.forget(); }

 private:
  // Hands the input buffer's first n bytes to `consume`, keeping its reply.
  template <typename Consume>
  std::size_t answer(std::size_t n, Consume consume) {
    std::string().swap(reply_);
    const std::size_t size = input_ ? std::min(n, inputSize_) : 0;
    reply_ = consume(std::move(input_), size);
    inputSize_ = 0;
    return reply_.size();
  }

  TableWorker worker_;
  std::unique_ptr<char[]> input_;
  std::size_t inputSize_ = 0;
  std::string reply_;
};

}  // namespace

EMSCRIPTEN_BINDINGS(table_engine) {
  emscripten::class_<TableEngine>("TableEngine")
      .constructor<>()
      .function("request", &TableEngine::request)
      .function("inputBuffer", &TableEngine::inputBuffer)
      .function("run", &TableEngine::run)
      .function("runBinaryReply", &TableEngine::runBinaryReply)
      .function("runPackedBinaryReply", &TableEngine::runPackedBinaryReply)
      .function("replyBuffer", &TableEngine::replyBuffer)
      .function("releaseReply", &TableEngine::releaseReply)
      .function("forgetAlignment", &TableEngine::forgetAlignment);
}
