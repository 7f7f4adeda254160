// Fuzzes the delimited-text reader: the same bytes as CSV and as TSV. A file
// is read into a grid whose texts fit in the file, or refused with a reason.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "csv_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const char delimiter : {',', '\t'}) {
    jx::sheet::Grid grid;
    std::string error;
    if (!jx::cli::readDelimited(text, delimiter, grid, error)) {
      if (error.empty()) std::abort();
      continue;
    }
    std::size_t bytes = 0;
    for (int r = 0; r < grid.rows(); ++r) {
      for (int c = 0; c < grid.width(); ++c) bytes += grid.text(r, c).size();
    }
    if (bytes > size) std::abort();
  }
  return 0;
}
