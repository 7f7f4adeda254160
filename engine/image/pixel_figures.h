#pragma once

#include <cstdint>
#include <string>

namespace jx::image {

// changed / total * 100 in hundredths, half rounded up (exact integer arithmetic).
std::int64_t mismatchHundredths(std::int64_t changed, std::int64_t total);

// A number of hundredths written with two decimals ("12.34", "100.00").
std::string formatHundredths(std::int64_t hundredths);

// The shown similarity: differ = the percentage limited to 0..100 and rounded to
// two decimals; similar = 100 - differ.
struct Similarity {
  std::int64_t differHundredths = 0;
  std::int64_t similarHundredths = 0;
  std::string differ;
  std::string similar;
};
Similarity similarityOf(double misMatchPercentage);

}  // namespace jx::image
