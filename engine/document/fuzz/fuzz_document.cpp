// Arbitrary bytes as a compare request record -> filters -> engine -> reply.
// Aborts when a refused request escapes as anything but std::invalid_argument,
// or when an accepted one gives a reply that breaks the record's rules.

#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "document/compare_documents.h"
#include "document/ignore_filter.h"
#include "document/json/request_json.h"
#include "document/reply_json.h"

namespace {

// Uses abort rather than assert, so the checks also work in builds that define NDEBUG.
void check(bool ok) {
  if (!ok) std::abort();
}

void checkResult(const jx::document::CompareRequest& request,
                 const jx::document::CompareResult& result) {
  // Ranges are measured against the token lists as filtered, since those are what the engine was
  // given.
  const auto a = static_cast<int32_t>(request.original.size());
  const auto b = static_cast<int32_t>(request.modified.size());
  for (const auto& r : result.changes) {
    check(0 <= r.range.a0 && r.range.a0 <= r.range.a1 && r.range.a1 <= a);
    check(0 <= r.range.b0 && r.range.b0 <= r.range.b1 && r.range.b1 <= b);
  }
  // Every page of both documents appears exactly once.
  std::vector<int> seenO(static_cast<size_t>(request.originalPages) + 1, 0);
  // Slot 0 stays unused because page 0 stands for "no partner". A page number beyond the count
  // makes at() throw out_of_range, which the caller does not catch.
  std::vector<int> seenM(static_cast<size_t>(request.modifiedPages) + 1, 0);
  for (const auto& p : result.pages) {
    check(p.original != 0 || p.modified != 0);
    if (p.original) ++seenO.at(static_cast<size_t>(p.original));
    if (p.modified) ++seenM.at(static_cast<size_t>(p.modified));
  }
  for (size_t i = 1; i < seenO.size(); ++i) check(seenO[i] == 1);
  for (size_t i = 1; i < seenM.size(); ++i) check(seenM[i] == 1);
  const auto reply = nlohmann::json::parse(jx::document::okReplyJson(result));
  check(reply.at("t") == "ok");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 200000) return 0;
  // Parsing without exceptions gives a discarded value for malformed input, which ends the run
  // quietly.
  const auto doc = nlohmann::json::parse(data, data + size, nullptr, false);
  if (doc.is_discarded()) return 0;
  jx::document::IgnoreOptions ignore;
  jx::document::CompareRequest request;
  try {
    request = jx::document::requestFromJson(doc, ignore);
  } catch (const std::invalid_argument&) {
    return 0;
  }
  // Bounds the per-page vectors in checkResult; the engine itself accepts up to 1048576 pages.
  // Negative counts pass through here so that the engine's refusal is exercised.
  if (request.originalPages > 10000 || request.modifiedPages > 10000) return 0;
  jx::document::applyIgnore(request, ignore);
  try {
    checkResult(request, jx::document::compareDocuments(request));
  } catch (const std::invalid_argument&) {
    // The exception is legitimate only if validateRequest also finds a reason; thrown for an
    // accepted request, it aborts.
    check(!jx::document::validateRequest(request).empty());
  }
  return 0;
}
