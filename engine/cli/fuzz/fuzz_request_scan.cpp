// Fuzzes the direct request readers against the parser-based ones: the same
// bytes as a table request and as a word request. Whatever a direct reader
// takes, the parser-based reader must take too, with the same result. The
// readers must also read the same with their second half read ahead.
#include <simdjson.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "input_text.h"
#include "table_request.h"
#include "word_request.h"

namespace {

using namespace jx::cli;

void require(bool ok) {
  if (!ok) std::abort();
}

void sameGrid(const jx::sheet::Grid& a, const jx::sheet::Grid& b) {
  require(a.rows() == b.rows() && a.width() == b.width());
  for (int r = 0; r < a.rows(); ++r) {
    for (int c = 0; c < a.width(); ++c) {
      require(a.present(r, c) == b.present(r, c) && a.text(r, c) == b.text(r, c));
    }
  }
}

void sameFlags(const jx::sheet::DisplayFlags& a, const jx::sheet::DisplayFlags& b) {
  require(a.showHeaders == b.showHeaders && a.ignoreCase == b.ignoreCase &&
          a.ignoreWhitespace == b.ignoreWhitespace && a.showUnchangedRows == b.showUnchangedRows &&
          a.showUnchangedColumns == b.showUnchangedColumns);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const InputText text = copyInput(std::string_view(reinterpret_cast<const char*>(data), size));

  TableRequest scanned, ahead;
  const bool taken = scanTableRequest(text, scanned, SIZE_MAX);
  require(scanTableRequest(text, ahead, 0) == taken);
  if (taken) {
    sameGrid(scanned.original, ahead.original);
    sameGrid(scanned.modified, ahead.modified);
    sameFlags(scanned.flags, ahead.flags);
    TableRequest parsed;
    require(readTableRequest(text, parsed));
    sameGrid(scanned.original, parsed.original);
    sameGrid(scanned.modified, parsed.modified);
    sameFlags(scanned.flags, parsed.flags);
  }

  WordRequest words, wordsAhead;
  const bool wordsTaken = scanWordRequest(text, words, SIZE_MAX);
  require(scanWordRequest(text, wordsAhead, 0) == wordsTaken);
  if (wordsTaken) {
    require(words.a == wordsAhead.a && words.b == wordsAhead.b &&
            words.keyCount == wordsAhead.keyCount);
    simdjson::ondemand::parser parser;
    WordRequest parsed;
    require(readWordRequest(parser, text, parsed));
    require(words.a == parsed.a && words.b == parsed.b && words.keyCount == parsed.keyCount);
  }
  return 0;
}
