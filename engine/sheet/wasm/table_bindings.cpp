// JavaScript binding of the table worker. Requests and replies cross the
// boundary as JSON text: one string each way, parsed natively on both sides.
#include <emscripten/bind.h>

#include <string>

#include "html_render.h"
#include "json_text.h"
#include "summary.h"
#include "table_worker.h"

namespace {

using namespace jx::sheet;

class TableEngine {
 public:
  // A request record as JSON text; the reply record as JSON text (a result
  // or an error record, never an exception).
  std::string request(const std::string& json) { return worker_.handleJson(json); }

 private:
  TableWorker worker_;
};

std::string labelSchema(const std::string& html) { return labelSchemaRow(html); }

// Status-bar counts from the summary record's JSON text.
std::string statusCountsJson(const std::string& summaryJson) {
  Summary s;
  JsonReader in(summaryJson);
  if (in.consume('{') && !in.consume('}')) {
    std::string name, value;
    do {
      if (!in.readString(name) || !in.consume(':')) break;
      if (in.peek() == '-' || (in.peek() >= '0' && in.peek() <= '9')) {
        if (!in.readNumber(value)) break;
      } else if (!in.skipValue()) {
        break;
      } else {
        continue;
      }
      const int v = std::atoi(value.c_str());
      if (name == "row_inserts") s.row_inserts = v;
      if (name == "row_deletes") s.row_deletes = v;
      if (name == "row_updates") s.row_updates = v;
      if (name == "row_reorders") s.row_reorders = v;
      if (name == "col_inserts") s.col_inserts = v;
      if (name == "col_deletes") s.col_deletes = v;
      if (name == "col_updates") s.col_updates = v;
      if (name == "col_renames") s.col_renames = v;
      if (name == "col_reorders") s.col_reorders = v;
    } while (in.consume(','));
  }
  const StatusCounts c = statusCounts(s);
  return "{\"removed\":" + std::to_string(c.removed) + ",\"added\":" + std::to_string(c.added) +
         ",\"changes\":" + std::to_string(c.changes) +
         ",\"reordered\":" + std::to_string(c.reordered) + "}";
}

}  // namespace

EMSCRIPTEN_BINDINGS(table_engine) {
  emscripten::class_<TableEngine>("TableEngine")
      .constructor<>()
      .function("request", &TableEngine::request);
  emscripten::function("labelSchemaRow", &labelSchema);
  emscripten::function("statusCounts", &statusCountsJson);
}
