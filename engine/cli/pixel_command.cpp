#include <cstdio>

#include "commands.h"

namespace jx::cli {
int runPixel(int, char**) {
  std::fputs("juxtra-engine: pixel is not available yet\n", stderr);
  return 2;
}
}  // namespace jx::cli
