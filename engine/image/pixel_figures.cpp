/*
 * Turns a changed-pixel count into a percentage held in integer hundredths, and writes such
 * figures as text with two decimals.
 */
#include "pixel_figures.h"

#include <cmath>

namespace jx::image {

std::int64_t mismatchHundredths(std::int64_t changed, std::int64_t total) {
  if (total <= 0) return 0;
  // Adding half the divisor before dividing rounds half up: 1 changed of 3 gives (20000 + 3) / 6 =
  // 3333, shown as 33.33.
  return (changed * 20000 + total) / (2 * total);
}

std::string formatHundredths(std::int64_t hundredths) {
  const bool negative = hundredths < 0;
  const std::int64_t v = negative ? -hundredths : hundredths;
  std::string fraction = std::to_string(v % 100);
  if (fraction.size() < 2) fraction.insert(0, "0");
  return (negative ? "-" : "") + std::to_string(v / 100) + "." + fraction;
}

Similarity similarityOf(double misMatchPercentage) {
  double p = std::isnan(misMatchPercentage) ? 0 : misMatchPercentage;
  p = p < 0 ? 0 : (p > 100 ? 100 : p);
  Similarity s;
  s.differHundredths = static_cast<std::int64_t>(std::floor(p * 100 + 0.5));
  // Subtracting in hundredths makes the two shown figures add up to exactly 100.00.
  s.similarHundredths = 10000 - s.differHundredths;
  s.differ = formatHundredths(s.differHundredths);
  s.similar = formatHundredths(s.similarHundredths);
  return s;
}

}  // namespace jx::image
