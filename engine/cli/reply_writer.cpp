#include "reply_writer.h"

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

void writeReplyJson(StreamWriter& out, const sheet::TableReply& reply, std::string_view html) {
  if (!reply.ok) {
    out.write(sheet::errorJson(reply.error));
    return;
  }
  out.write("{\"html\":");
  out.writeJsonString(html);
  out.write(",\"summary\":");
  out.write(sheet::summaryJson(reply.table.summary));
  out.write(",\"output\":[");
  bool firstRow = true;
  for (const sheet::DiffRow& row : reply.table.rows) {
    std::string& b = out.buffer();
    if (!firstRow) b += ',';
    firstRow = false;
    b += '[';
    for (std::size_t i = 0; i < row.cells.size(); ++i) {
      if (i) b += ',';
      sheet::appendJsonString(b, reply.table.text(row.cells[i]));
    }
    b += ']';
    out.done();
  }
  out.write("]}");
}

}  // namespace jx::cli
