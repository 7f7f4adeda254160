#include "reply_writer.h"

#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "json_text.h"

namespace jx::cli {

bool StreamWriter::flush() {
  if (!buffer_.empty()) {
    ok_ = std::fwrite(buffer_.data(), 1, buffer_.size(), file_) == buffer_.size() && ok_;
    buffer_.clear();
  }
  return std::fflush(file_) == 0 && ok_;
}

void StreamWriter::writeJsonString(std::string_view text) {
  // Pieces end before an ASCII byte, so no character is cut in two.
  constexpr std::size_t kPiece = 1 << 18;
  buffer_.push_back('"');
  while (!text.empty()) {
    std::size_t n = std::min(kPiece, text.size());
    while (n < text.size() && static_cast<unsigned char>(text[n]) >= 0x80) ++n;
    std::string_view piece = text.substr(0, n);
    text.remove_prefix(n);
    sheet::appendJsonChars(buffer_, piece);
    done();
  }
  buffer_.push_back('"');
  done();
}

namespace {

// From this many result rows on, the later half is formatted on a second
// thread while the HTML and the first half are written.
constexpr std::size_t kRowsAheadFrom = 20000;

void appendRow(std::string& b, const sheet::DiffTable& table, const sheet::DiffRow& row) {
  b += '[';
  for (std::size_t i = 0; i < row.cells.size(); ++i) {
    if (i) b += ',';
    sheet::appendJsonString(b, table.text(row.cells[i]));
  }
  b += ']';
}

// Rows [from, to) of `table` as JSON text, each led by a comma, in pieces of
// about 1 MB (no piece is ever copied to grow).
std::vector<std::string> formatRows(const sheet::DiffTable& table, std::size_t from,
                                    std::size_t to) {
  constexpr std::size_t kPiece = 1 << 20;
  std::vector<std::string> pieces;
  for (std::size_t r = from; r < to; ++r) {
    if (pieces.empty() || pieces.back().size() >= kPiece)
      pieces.emplace_back().reserve(kPiece + 4096);
    std::string& b = pieces.back();
    b += ',';
    appendRow(b, table, table.rows[r]);
  }
  return pieces;
}

// The later rows of a long table, formatted on a thread of their own. The
// thread keeps what it writes on its own stack until it is done.
class RowsAhead {
 public:
  RowsAhead(const sheet::DiffTable& table, std::size_t from)
      : thread_([this, &table, from] {
          // Without memory for the pieces the rows are written in order.
          try {
            pieces_ = formatRows(table, from, table.rows.size());
            done_ = true;
          } catch (const std::bad_alloc&) {
          }
        }) {}
  RowsAhead(const RowsAhead&) = delete;
  RowsAhead& operator=(const RowsAhead&) = delete;

  // The pieces, or false when the thread could not make them.
  bool take(std::vector<std::string>& pieces) {
    if (thread_.joinable()) thread_.join();
    if (done_) pieces = std::move(pieces_);
    return done_;
  }

 private:
  std::vector<std::string> pieces_;
  bool done_ = false;
  std::jthread thread_;  // last: starts once the fields above are made, joined before they go
};

}  // namespace

void writeReplyJson(StreamWriter& out, const sheet::TableReply& reply, std::string_view html) {
  if (!reply.ok) {
    out.write(sheet::errorJson(reply.error));
    return;
  }
  const sheet::DiffTable& table = reply.table;
  std::size_t inOrder = table.rows.size();
  std::optional<RowsAhead> ahead;
  if (inOrder >= kRowsAheadFrom) {
    try {
      ahead.emplace(table, inOrder / 2);
      inOrder /= 2;
    } catch (const std::system_error&) {
      // No thread to be had: every row is written in order.
    }
  }
  out.write("{\"html\":");
  out.writeJsonString(html);
  out.write(",\"summary\":");
  out.write(sheet::summaryJson(table.summary));
  out.write(",\"output\":[");
  const auto writeRows = [&](std::size_t from, std::size_t to) {
    for (std::size_t r = from; r < to; ++r) {
      std::string& b = out.buffer();
      if (r) b += ',';
      appendRow(b, table, table.rows[r]);
      out.done();
    }
  };
  writeRows(0, inOrder);
  std::vector<std::string> pieces;
  if (ahead && ahead->take(pieces)) {
    for (const std::string& piece : pieces) out.write(piece);
  } else {
    writeRows(inOrder, table.rows.size());
  }
  out.write("]}");
}

}  // namespace jx::cli
