/*
 * Reads a request in one forward pass over simdjson's on-demand values, taking the fields in
 * whatever order they come and filling the grids cell by cell without a tree in between. Fields
 * that are not needed are still read whole, since the parser would otherwise pass over their
 * faults. The first failure ends the pass and may leave the output half filled, so a caller must
 * reset it before another try.
 */
#include "table_request.h"

#include "number_token.h"
#include "simd_request.h"

namespace jx::cli {

bool addNumber(sheet::Grid& grid, std::string_view token, bool own) {
  if (own) {
    grid.addText(token);
    return true;
  }
  // A token such as 1e3 is not what JavaScript writes, so it goes through a double and comes out
  // as 1000.
  double value = 0;
  if (!numberValue(token, value)) return false;
  char text[sheet::kNumberTextRoom];
  grid.addText(std::string_view(text, sheet::writeNumberText(value, text)));
  return true;
}

bool* flagNamed(sheet::DisplayFlags& flags, std::string_view name) {
  return name == "always_show_header"       ? &flags.showHeaders
         : name == "ignore_case"            ? &flags.ignoreCase
         : name == "ignore_whitespace"      ? &flags.ignoreWhitespace
         : name == "show_unchanged"         ? &flags.showUnchangedRows
         : name == "show_unchanged_columns" ? &flags.showUnchangedColumns
                                            : nullptr;
}

void reserveRows(sheet::Grid& grid, std::size_t bytes) {
  // An empty first row counts as one column, so that some room is still reserved.
  const std::size_t width = grid.width() > 0 ? grid.width() : 1;
  // Reckons 3 bytes a cell and 2 a row, plus 16 spare rows: 1100 bytes at width 3 give 1100 / 11 +
  // 16 = 116 rows, or 348 cells. This is an estimate, as a cell like 1 with its comma takes only 2
  // bytes.
  grid.reserve(width * (bytes / (width * 3 + 2) + 16), 0);
}

namespace {

// An array of arrays of scalars; numbers take their JavaScript text.
bool readTable(od::value value, sheet::Grid& grid, std::size_t bytes) {
  od::array rows;
  if (value.get_array().get(rows)) return false;
  // Starting afresh lets a repeated field replace the earlier table instead of adding rows to it.
  grid = sheet::Grid();
  grid.reserve(0, bytes);
  bool sized = false;
  for (auto rowItem : rows) {
    od::array row;
    if (rowItem.get_array().get(row)) return false;
    grid.beginRow();
    for (auto cellItem : row) {
      od::value cell;
      od::json_type type;
      if (cellItem.get(cell) || cell.type().get(type)) return false;
      switch (type) {
        case od::json_type::string: {
          std::string_view s;
          if (cell.get_string().get(s)) return false;
          grid.addText(s);
          break;
        }
        case od::json_type::number: {
          std::string_view token;
          bool own = false;
          if (!readNumberToken(cell.raw_json_token(), token, own) || !addNumber(grid, token, own)) {
            return false;
          }
          break;
        }
        case od::json_type::boolean: {
          bool b;
          if (cell.get_bool().get(b)) return false;
          grid.addText(b ? "true" : "false");
          break;
        }
        case od::json_type::null: {
          bool isNull = false;
          if (cell.is_null().get(isNull) || !isNull) return false;
          // Null is kept apart from the empty string, which is added as text.
          grid.addMissing();
          break;
        }
        default:
          return false;
      }
    }
    grid.endRow();
    // The width is known only once the first row has ended, so room for cells is reserved here,
    // once. An empty table never gets here and is still accepted.
    if (!sized) {
      sized = true;
      reserveRows(grid, bytes);
    }
  }
  return true;
}

bool readFlags(od::value value, sheet::DisplayFlags& flags) {
  od::json_type type;
  if (value.type().get(type)) return false;
  // Flags that are not an object are no fault: they are checked, and the defaults stay.
  if (type != od::json_type::object) return checkValue(value, 1);
  od::object object;
  if (value.get_object().get(object)) return false;
  for (auto field : object) {
    std::string_view name;
    od::value v;
    if (field.unescaped_key().get(name) || field.value().get(v)) return false;
    bool ignored = false;
    bool* target = flagNamed(flags, name);
    // The values sit at level 2, below the root and the flags object. An unknown name's value goes
    // into a throwaway bool.
    if (!readTruthy(v, 2, target != nullptr ? *target : ignored)) return false;
  }
  return true;
}

}  // namespace

bool readTableRequest(const InputText& text, TableRequest& out) {
  od::parser parser;
  od::document doc;
  od::object request;
  if (parser.iterate(paddedView(text)).get(doc) || doc.get_object().get(request)) return false;
  bool isDiff = false, haveOriginal = false, haveModified = false;
  for (auto field : request) {
    std::string_view name;
    od::value v;
    if (field.unescaped_key().get(name) || field.value().get(v)) return false;
    if (name == "type") {
      std::string_view type;
      od::json_type kind;
      if (v.type().get(kind)) return false;
      if (kind == od::json_type::string) {
        if (v.get_string().get(type)) return false;
        // The last "type" wins: "x" followed by "diff" is accepted, the reverse is not.
        isDiff = type == "diff";
      } else {
        if (!checkValue(v, 1)) return false;
        isDiff = false;
      }
    } else if (name == "original") {
      if (!readTable(v, out.original, text.size)) return false;
      haveOriginal = true;
    } else if (name == "modified") {
      if (!readTable(v, out.modified, text.size)) return false;
      haveModified = true;
    } else if (name == "flags") {
      // A later "flags" replaces an earlier one.
      out.flags = sheet::DisplayFlags();
      if (!readFlags(v, out.flags)) return false;
    } else if (!checkValue(v, 1)) {
      return false;
    }
  }
  // Fields can come in any order, so what is required is judged only after the loop. Text after
  // the root object also refuses the request.
  return isDiff && haveOriginal && haveModified && atEnd(doc);
}

}  // namespace jx::cli
