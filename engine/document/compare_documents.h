#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "records.h"

namespace jx::document {

// Hooks for the rich steps that run on top of the plain alignment (moved text,
// list renumbering, formatting). Each is optional; the pipeline runs them in
// this order:
//   alignWords -> splitMoved (rich.moved) -> text records -> page pairing
//   -> formatting (rich.formatting) and pictures (rich.images)
//   -> all records sorted by range.a0, range.b0 when either step added any
//   -> renumberLists (rich.lists) -> linkMoves
// `splitMoved` may split hunks around moved passages; page pairing and the
// picture step always see the hunks from before that split.
struct RichSteps {
  std::function<std::vector<Hunk>(const CompareRequest&, std::vector<Hunk>)> splitMoved;
  std::function<std::vector<ChangeRecord>(const CompareRequest&, std::span<const Hunk>)> formatting;
  std::function<void(const CompareRequest&, std::vector<ChangeRecord>&)> renumberLists;
  std::function<void(std::vector<ChangeRecord>&)> linkMoves;
};

// Empty when the request can be compared, else the reason in one line: page
// numbers within 1 .. the page count, token pages in order, finite geometry.
std::string validateRequest(const CompareRequest& request);

// Aligns the two (already filtered) token lists and builds the change records
// and page pairs. Throws std::invalid_argument for a request that
// validateRequest() refuses.
CompareResult compareDocuments(const CompareRequest& request, const RichSteps& steps = {});

}  // namespace jx::document
