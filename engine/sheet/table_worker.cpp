/*
 * Answers table requests, JSON or packed, with a JSON or binary reply. A request is first parsed
 * into a ParsedRequest; a diff then aligns its two grids and keeps the alignment in last_, from
 * which the reply table is built. A render request builds a new table from that kept alignment
 * with other flags, so it needs an earlier diff on the same worker. Failures travel as a reply
 * with an error text and are written out by the same reply functions.
 */
#include "table_worker.h"

#include "binary_codec.h"
#include "html_render.h"
#include "json_text.h"
#include "packed_request.h"

namespace jx::sheet {
namespace {

constexpr std::string_view kRowsNotArrays = "table rows must be arrays";
constexpr std::string_view kBadCell = "table cells must be text, numbers or booleans";

TableReply errorReply(std::string_view message) {
  TableReply r;
  r.error = std::string(message);
  return r;
}

// The display flags matter only here and not to the alignment, which is why render can apply new
// flags without aligning again.
TableReply build(const Alignment& al, const DisplayFlags& flags) {
  TableReply r;
  r.ok = true;
  r.table = buildDiffTable(al, flags);
  return r;
}

// Reads a table (array of arrays of scalars) into a grid. `isArray` tells
// whether the value was an array at all; other values are skipped.
bool readTable(JsonReader& in, Grid& grid, bool& isArray, std::string& error) {
  // False means broken JSON only. Wrong rows or cells are noted in `error` and reading goes on, so
  // a later syntax error can still be found and reported first.
  isArray = in.peek() == '[';
  if (!isArray) return in.skipValue();
  const std::size_t start = in.position();
  in.consume('[');
  if (in.consume(']')) return true;
  std::string text;
  std::string_view view;
  do {
    if (in.peek() != '[') {
      if (!in.skipValue()) return false;
      if (error.empty()) error = kRowsNotArrays;
      // In a do-while, continue still runs the condition, so the comma after the skipped row is
      // consumed.
      continue;
    }
    in.consume('[');
    grid.beginRow();
    if (!in.consume(']')) {
      do {
        const char c = in.peek();
        if (c == '"') {
          if (!in.readStringView(view, text)) return false;
          grid.addText(view);
        } else if (c == '-' || (c >= '0' && c <= '9')) {
          if (!in.readNumber(text)) return false;
          grid.addText(text);
        } else if (c == 't') {
          if (!in.readLiteral("true")) return false;
          // Booleans become words, so true and the text "true" give the same cell; null stays
          // apart from empty text as a missing cell.
          grid.addText("true");
        } else if (c == 'f') {
          if (!in.readLiteral("false")) return false;
          grid.addText("false");
        } else if (c == 'n') {
          if (!in.readLiteral("null")) return false;
          grid.addMissing();
        } else {
          if (!in.skipValue()) return false;
          if (error.empty()) error = kBadCell;
          // Fills the slot so that the cells after it keep their columns.
          grid.addMissing();
        }
      } while (in.consume(','));
      if (!in.consume(']')) return in.fail("expected ',' or ']'");
    }
    grid.endRow();
    if (grid.rows() == 1) {
      // Room for as many rows as the rest of the request could hold at the
      // first row's size.
      const std::size_t used = in.position() - start;
      // `used` covers the opening bracket and the first row, so it is not zero. A first row of 20
      // bytes with 2000 bytes left gives 116 rows.
      const std::size_t rows = in.remaining() / used + 16;
      grid.reserve(rows * static_cast<std::size_t>(grid.width() > 0 ? grid.width() : 1), 0);
    }
  } while (in.consume(','));
  if (!in.consume(']')) return in.fail("expected ',' or ']'");
  return true;
}

// A value that is not an object leaves the flags as they were, and so does the absence of a name.
bool readFlags(JsonReader& in, DisplayFlags& f) {
  if (in.peek() != '{') return in.skipValue();
  in.consume('{');
  if (in.consume('}')) return true;
  std::string name;
  do {
    if (!in.readString(name)) return false;
    if (!in.consume(':')) return in.fail("expected ':'");
    bool v = false;
    if (name == "always_show_header") {
      if (!in.readTruthy(f.showHeaders)) return false;
    } else if (name == "ignore_case") {
      if (!in.readTruthy(f.ignoreCase)) return false;
    } else if (name == "ignore_whitespace") {
      if (!in.readTruthy(f.ignoreWhitespace)) return false;
    } else if (name == "show_unchanged") {
      if (!in.readTruthy(f.showUnchangedRows)) return false;
    } else if (name == "show_unchanged_columns") {
      if (!in.readTruthy(f.showUnchangedColumns)) return false;
    } else if (!in.readTruthy(v)) {
      return false;
    }
  } while (in.consume(','));
  if (!in.consume('}')) return in.fail("expected ',' or '}'");
  return true;
}

}  // namespace

bool parseRequest(std::string_view json, ParsedRequest& out, std::string& error) {
  JsonReader in(json);
  std::string structure;  // first problem with the tables' structure
  if (in.peek() != '{') {
    error = in.atEnd() ? "invalid JSON: empty request" : "the request must be a JSON object";
    return false;
  }
  in.consume('{');
  if (!in.consume('}')) {
    std::string name;
    do {
      // The breaks leave the error in the reader; the check after the loop passes it on.
      if (!in.readString(name)) break;
      if (!in.consume(':')) {
        in.fail("expected ':'");
        break;
      }
      bool ok = true;
      if (name == "type") {
        if (in.peek() == '"') {
          ok = in.readString(out.type);
        } else {
          ok = in.skipValue();
        }
      } else if (name == "original") {
        // A repeated name starts over instead of adding rows to the earlier table.
        out.original = Grid();
        // Text room for the whole request: pages never written are never touched.
        out.original.reserve(0, json.size());
        ok = readTable(in, out.original, out.originalIsArray, structure);
      } else if (name == "modified") {
        out.modified = Grid();
        out.modified.reserve(0, json.size());
        ok = readTable(in, out.modified, out.modifiedIsArray, structure);
      } else if (name == "flags") {
        ok = readFlags(in, out.flags);
      } else {
        ok = in.skipValue();
      }
      if (!ok) break;
    } while (in.consume(','));
    if (!in.failed() && !in.consume('}')) in.fail("expected ',' or '}'");
  }
  if (!in.failed() && !in.atEnd()) in.fail("unexpected text after the request");
  if (in.failed()) {
    error = in.error();
    return false;
  }
  // Checked only now because the names may come in any order; a render request passes whatever its
  // tables hold, as they are not used.
  if (out.type == "diff") {
    if (!out.originalIsArray || !out.modifiedIsArray) {
      error = kNotArrays;
      return false;
    }
    if (!structure.empty()) {
      error = structure;
      return false;
    }
  } else if (out.type != "render") {
    error = out.type.empty() ? "the request has no type" : "unknown request type: " + out.type;
    return false;
  }
  return true;
}

// Replaces the kept alignment, which later render calls reuse; if align throws, none is left.
TableReply TableWorker::diff(Grid original, Grid modified, const DisplayFlags& flags) {
  last_.reset();  // its memory is free for the new alignment
  last_ = align(std::move(original), std::move(modified));
  return build(*last_, flags);
}

TableReply TableWorker::diff(const Table& original, const Table& modified,
                             const DisplayFlags& flags) {
  return diff(Grid::fromTable(original), Grid::fromTable(modified), flags);
}

TableReply TableWorker::render(const DisplayFlags& flags) {
  if (!last_) return errorReply(kNotArrays);
  return build(*last_, flags);
}

TableReply TableWorker::answerParsed(bool ok, ParsedRequest& req, const std::string& error) {
  // A request that fails to parse leaves last_ alone, so render still works on the previous diff.
  if (!ok) return errorReply(error);
  return req.type == "diff" ? diff(std::move(req.original), std::move(req.modified), req.flags)
                            : render(req.flags);
}

TableReply TableWorker::answer(std::string_view request, std::unique_ptr<char[]>* bytes) {
  ParsedRequest req;
  std::string error;
  const bool ok = parseRequest(request, req, error);
  // Frees the request text before the alignment is built, to hold less memory at once. `request`
  // dangles from here on, so nothing below may read it.
  if (bytes) bytes->reset();
  return answerParsed(ok, req, error);
}

// Unlike the JSON calls, the buffer is not freed after parsing: adopted grids point into it and
// hold it through the shared pointer.
std::string TableWorker::consumePackedBinaryReply(std::unique_ptr<char[]> request,
                                                  std::size_t size) {
  ParsedRequest req;
  std::string error;
  // The request's bytes stay as the grids' text.
  const bool ok = readPackedRequest(std::shared_ptr<char[]>(request.release()), size, req, error);
  return binaryReply(answerParsed(ok, req, error));
}

std::string TableWorker::handleJson(std::string_view request) {
  return replyJson(answer(request, nullptr));
}

std::string TableWorker::consumeJson(std::unique_ptr<char[]> request, std::size_t size) {
  // The view must be taken before answer() gets the pointer, which it resets.
  const std::string_view text(request.get(), size);
  return replyJson(answer(text, &request));
}

std::string TableWorker::consumeJsonBinaryReply(std::unique_ptr<char[]> request, std::size_t size) {
  const std::string_view text(request.get(), size);
  return binaryReply(answer(text, &request));
}

std::string summaryJson(const Summary& s) {
  std::string out = "{";
  // Names are plain literals and need no escaping; the final field must pass `last`, or a trailing
  // comma breaks the JSON.
  auto field = [&](const char* name, int v, bool last = false) {
    out += '"';
    out += name;
    out += "\":";
    out += std::to_string(v);
    if (!last) out += ',';
  };
  field("row_inserts", s.row_inserts);
  field("row_deletes", s.row_deletes);
  field("row_updates", s.row_updates);
  field("row_reorders", s.row_reorders);
  field("col_inserts", s.col_inserts);
  field("col_deletes", s.col_deletes);
  field("col_updates", s.col_updates);
  field("col_renames", s.col_renames);
  field("col_reorders", s.col_reorders);
  field("row_count_initial", s.row_count_initial);
  field("row_count_final", s.row_count_final);
  field("col_count_initial", s.col_count_initial);
  field("col_count_final", s.col_count_final, true);
  out += '}';
  return out;
}

std::string errorJson(std::string_view message) {
  std::string out = "{\"t\":\"e\",\"d\":";
  // The message can quote the request's own type text, so it is escaped.
  appendJsonString(out, message);
  out += '}';
  return out;
}

std::string replyJson(const TableReply& reply) {
  if (!reply.ok) return errorJson(reply.error);
  std::size_t cells = 0;
  std::size_t bytes = 0;
  for (const DiffRow& row : reply.table.rows) {
    cells += row.cells.size();
    for (const DiffCell& c : row.cells) bytes += reply.table.text(c).size();
  }
  std::string out;
  const std::string html = renderHtml(reply.table);
  // Room for escapes (an eighth), two quotes and a comma per cell, and the fixed parts. With 8000
  // bytes of HTML and 100 cells holding 1000 bytes that is 11449; a low guess only costs a
  // reallocation.
  out.reserve(html.size() + html.size() / 8 + bytes + bytes / 8 + cells * 3 + 1024);
  out += "{\"html\":";
  appendJsonString(out, html);
  out += ",\"summary\":";
  out += summaryJson(reply.table.summary);
  out += ",\"output\":[";
  bool firstRow = true;
  for (const DiffRow& row : reply.table.rows) {
    if (!firstRow) out += ',';
    firstRow = false;
    out += '[';
    for (std::size_t i = 0; i < row.cells.size(); ++i) {
      if (i) out += ',';
      appendJsonString(out, reply.table.text(row.cells[i]));
    }
    out += ']';
  }
  out += "]}";
  return out;
}

}  // namespace jx::sheet
