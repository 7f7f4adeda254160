#pragma once

#include <string>

#include "document/records.h"

namespace jx::bench {

// Two generated documents from a fixed seed: `pages` pages of 50 lines of 10
// words in the original; the modified copy has 1 % of its words replaced
// and one new page inserted in the middle.
jx::document::CompareRequest generatedPair(int pages = 200);

// The request as the compare request record (JSON), for the WebAssembly run.
std::string requestJson(const jx::document::CompareRequest& request);

// One side as plain text: one line per text line, pages separated by a form feed.
std::string plainText(const std::vector<jx::document::WordToken>& tokens);

}  // namespace jx::bench
