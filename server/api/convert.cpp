/*
 * Converts an uploaded office document to PDF over HTTP. The handler rejects bad forms and sizes
 * first, then claims one of a limited number of slots, and calls the converter with the same kind
 * of input the host uses: raw bytes plus a percent-encoded name header. The converter reports
 * failures as text, which the handler maps to HTTP statuses.
 */
#include <atomic>
#include <string>

#include "api/reply.h"
#include "api/routes.h"

namespace juxtra::server {

namespace {

// The "x-file-name" form the host's converter takes: percent-encoded UTF-8.
std::string percent_encode(const std::string& s) {
  // Bytes are taken as unsigned, which std::isalnum requires and which keeps c >> 4 between 0 and
  // 15. Byte 0xC3 gives 12 and 3, so it is written as "%C3".
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// Shared by all requests of the process, whichever thread serves them.
std::atomic<size_t> g_running{0};

// Holds one of the limited conversion slots.
struct Slot {
  bool held;
  // The count goes up even when the slot is refused, so the destructor can always take one off.
  // With a limit of 2, a third request counts 3, gets held == false and brings the count back to 2
  // when it returns.
  explicit Slot(size_t limit) : held(++g_running <= limit) {}
  ~Slot() { --g_running; }
};

void convert(ApiContext& ctx, const httplib::Request& req, httplib::Response& res) {
  const Limits& l = ctx.limits;
  // The whole form may be larger than the document by the framing allowance: 26,214,400 +
  // 1,048,576 = 27,262,976 bytes. The document alone is measured again below.
  if (req.body.size() > l.convert_file + l.convert_overhead) {
    return send_error(res, 413, "The document is larger than the 25 MB limit for converting.");
  }
  if (!req.is_multipart_form_data()) {
    return send_error(res, 415,
                      "Send the document as a multipart form with the field \"document\".");
  }
  if (!req.has_file("document")) {
    return send_error(res, 400, "The form has no file in the field \"document\".");
  }
  const auto file = req.get_file_value("document");
  if (file.content.size() > l.convert_file) {
    return send_error(res, 413, "The document is larger than the 25 MB limit for converting.");
  }
  if (file.content.empty()) return send_error(res, 400, "The document is empty.");
  if (!ctx.converter) {
    return send_error(res, 503, "The conversion service is not available on this server.");
  }
  // Claimed after the cheap checks, so a malformed request takes no slot, and kept until the
  // handler returns.
  Slot slot(l.concurrent_conversions);
  if (!slot.held) {
    res.set_header("Retry-After", "30");
    return send_error(res, 503, "The conversion service is busy. Try again in a minute.");
  }

  channel::Input input;
  input.body = channel::Bytes(file.content.begin(), file.content.end());
  input.headers["x-file-name"] = percent_encode(file.filename);
  const channel::Result result = ctx.converter->convert_to_pdf(input);
  if (!result.ok()) {
    const std::string& error = *result.error;
    // rfind at position 0 is a prefix test. The statuses depend on the converter's wording, so a
    // changed message there would end up in the general 422 below.
    if (error.rfind("unsupported file type", 0) == 0) {
      return send_error(res, 415,
                        "Only Word, PowerPoint, OpenDocument and RTF documents can be converted "
                        "(" +
                            error + ").");
    }
    if (error == "no-converter") {
      return send_error(res, 503, "No office suite is installed on this server to convert it.");
    }
    // With an empty file name, errors not matched above are also put down to the missing name.
    if (error.rfind("missing x-file-name", 0) == 0 || file.filename.empty()) {
      return send_error(res, 400, "The uploaded document has no file name.");
    }
    return send_error(res, 422, "The document could not be converted to PDF: " + error);
  }
  // A successful result must hold bytes; std::get throws std::bad_variant_access for JSON.
  const auto& pdf = std::get<channel::Bytes>(result.value);
  res.status = 200;
  set_body(res, std::string(pdf.begin(), pdf.end()), "application/pdf");
}

}  // namespace

void add_convert_routes(httplib::Server& server, ApiContext& ctx) {
  server.Post(R"(/v1/convert/?)", guarded(ctx, convert));
}

}  // namespace juxtra::server
