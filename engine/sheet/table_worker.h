#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "alignment.h"
#include "cell.h"
#include "diff_table.h"
#include "html_render.h"

namespace jx::sheet {

inline constexpr std::string_view kNotArrays = "original and modified must be arrays";

struct ParsedRequest;

// A worker reply: the diff table, or an error message. Its HTML is written
// with the JSON form (renderHtml); the binary form carries row styles instead.
struct TableReply {
  bool ok = false;
  std::string error;
  DiffTable table;
};

// The background worker's state and requests: "diff" aligns two tables and
// keeps the alignment; "render" builds the diff table again from the kept
// alignment with new display flags.
class TableWorker {
 public:
  TableReply diff(Grid original, Grid modified, const DisplayFlags& flags);
  TableReply diff(const Table& original, const Table& modified, const DisplayFlags& flags);
  TableReply render(const DisplayFlags& flags);
  // A request record as JSON text in, the reply record as JSON text out.
  std::string handleJson(std::string_view request);
  // The same for the `size` bytes of `request`, releasing them as soon as they
  // have been read.
  std::string consumeJson(std::unique_ptr<char[]> request, std::size_t size);
  // The same with the reply in the binary form of binary_codec.h, which
  // carries what the caller needs to draw rows instead of the HTML.
  std::string consumeJsonBinaryReply(std::unique_ptr<char[]> request, std::size_t size);

  // The same for a "diff" request in packed form (packed_request.h).
  std::string consumePackedBinaryReply(std::unique_ptr<char[]> request, std::size_t size);

  bool hasAlignment() const { return last_.has_value(); }
  // Drops the kept alignment, so that a new "diff" can take its memory.
  void forget() { last_.reset(); }
  // The alignment the last "diff" made, whose tables the replies' cells name.
  const Alignment* alignment() const { return last_ ? &*last_ : nullptr; }

 private:
  // Reads a request and answers it; `bytes`, when given, holds the request's
  // text and is released as soon as it has been read.
  TableReply answer(std::string_view request, std::unique_ptr<char[]>* bytes);
  TableReply answerParsed(bool ok, ParsedRequest& req, const std::string& error);

  std::optional<Alignment> last_;
};

// A request as read: its type, both tables and the display flags.
struct ParsedRequest {
  std::string type;
  bool originalIsArray = false;
  bool modifiedIsArray = false;
  Grid original;
  Grid modified;
  DisplayFlags flags;
};

// Reads a request record; false with `error` set when it cannot be used.
bool parseRequest(std::string_view json, ParsedRequest& out, std::string& error);

// Reply records as JSON text.
std::string replyJson(const TableReply& reply);
std::string errorJson(std::string_view message);
std::string summaryJson(const Summary& s);

}  // namespace jx::sheet
