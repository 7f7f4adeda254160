/*
 * Builds the JSON replies for a finished comparison or an error by appending text straight to one
 * string. The helpers pass a single writer down from reply to record to mark, and each adds its
 * own piece in a fixed field order. Nothing checks the nesting, so commas and brackets must
 * balance across the helpers. Text that comes from the data has to go through str(), which quotes
 * and escapes it; raw() copies its argument as it is.
 */
#include "reply_json.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace jx::document {
namespace {

class Writer {
 public:
  std::string out;

  void raw(std::string_view s) { out += s; }

  void str(std::string_view s) {
    out += '"';
    for (char c : s) {
      switch (c) {
        case '"':
          out += "\\\"";
          break;
        case '\\':
          out += "\\\\";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        default:
          // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative
          // there and be escaped as control characters. They are copied unchanged instead.
          if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
            out += buf;
          } else {
            out += c;
          }
      }
    }
    out += '"';
  }

  void num(double v) {
    // JSON has no form for NaN or infinity, so they are written as 0.
    if (!std::isfinite(v)) v = 0;
    // The shortest of 15 or 17 digits that reads back as the same number.
    char buf[40];
    int n = std::snprintf(buf, sizeof buf, "%.15g", v);
    // 0.1 survives 15 digits and stays short, while 0.1 + 0.2 does not and is written as
    // 0.30000000000000004.
    if (std::strtod(buf, nullptr) != v) n = std::snprintf(buf, sizeof buf, "%.17g", v);
    out.append(buf, static_cast<size_t>(n));
  }

  void num(int32_t v) { out += std::to_string(v); }

  void key(std::string_view k) {
    str(k);
    out += ':';
  }
};

const char* kindName(ChangeKind kind) {
  switch (kind) {
    case ChangeKind::Replaced:
      return "REPLACED";
    case ChangeKind::Inserted:
      return "INSERTED";
    case ChangeKind::Deleted:
      return "DELETED";
    case ChangeKind::Graphic:
      return "GRAPHIC";
  }
  return "REPLACED";
}

void writeMark(Writer& w, const PageMark& m) {
  w.raw("{\"page\":");
  w.num(m.page);
  w.raw(",\"rects\":[");
  for (size_t i = 0; i < m.rects.size(); ++i) {
    const PageRect& r = m.rects[i];
    if (i) w.raw(",");
    w.raw("{\"page\":");
    w.num(r.page);
    w.raw(",\"x\":");
    w.num(r.x);
    w.raw(",\"y\":");
    w.num(r.y);
    w.raw(",\"w\":");
    w.num(r.w);
    w.raw(",\"h\":");
    w.num(r.h);
    w.raw("}");
  }
  w.raw(m.caret ? "],\"caret\":true}" : "],\"caret\":false}");
}

// Starts with a comma, so it must follow another field; in the graphic record "change" always
// comes first.
void writeSize(Writer& w, const char* name, const PointSize& s) {
  w.raw(",");
  w.key(name);
  w.raw("{\"w\":");
  w.num(s.w);
  w.raw(",\"h\":");
  w.num(s.h);
  w.raw("}");
}

void writeRecord(Writer& w, const ChangeRecord& r) {
  w.raw("{\"kind\":");
  w.str(kindName(r.kind));
  w.raw(",\"label\":");
  w.str(r.label);
  w.raw(",\"before\":");
  w.str(r.before);
  w.raw(",\"after\":");
  w.str(r.after);
  w.raw(",\"range\":{\"a0\":");
  w.num(r.range.a0);
  w.raw(",\"a1\":");
  w.num(r.range.a1);
  w.raw(",\"b0\":");
  w.num(r.range.b0);
  w.raw(",\"b1\":");
  w.num(r.range.b1);
  w.raw("},\"original\":");
  writeMark(w, r.original);
  w.raw(",\"modified\":");
  writeMark(w, r.modified);
  // Text changes carry no "graphic" key at all, and inside it absent sizes or pages are left out
  // rather than written as null.
  if (r.graphic) {
    w.raw(",\"graphic\":{\"change\":");
    w.str(r.graphic->change);
    if (r.graphic->from) writeSize(w, "from", *r.graphic->from);
    if (r.graphic->to) writeSize(w, "to", *r.graphic->to);
    if (r.graphic->page) {
      w.raw(",\"page\":");
      w.num(*r.graphic->page);
    }
    w.raw("}");
  }
  w.raw("}");
}

void writePage(Writer& w, int32_t page) {
  if (page == 0)
    w.raw("null");
  else
    w.num(page);
}

}  // namespace

std::string okReplyJson(const CompareResult& result) {
  Writer w;
  // A rough guess at the final length that saves reallocations; a longer reply still grows as
  // needed.
  w.out.reserve(256 + 400 * result.changes.size() + 40 * result.pages.size());
  w.raw("{\"t\":\"ok\",\"changes\":[");
  for (size_t i = 0; i < result.changes.size(); ++i) {
    if (i) w.raw(",");
    writeRecord(w, result.changes[i]);
  }
  w.raw("],\"pages\":[");
  for (size_t i = 0; i < result.pages.size(); ++i) {
    if (i) w.raw(",");
    w.raw("{\"original\":");
    writePage(w, result.pages[i].original);
    w.raw(",\"modified\":");
    writePage(w, result.pages[i].modified);
    w.raw("}");
  }
  w.raw("]}");
  return w.out;
}

std::string errorReplyJson(std::string_view message) {
  Writer w;
  w.raw("{\"t\":\"e\",\"d\":");
  w.str(message);
  w.raw("}");
  return w.out;
}

}  // namespace jx::document
