#include <cstdio>

#include "commands.h"

namespace jx::cli {
int runTable(int, char**) {
  std::fputs("juxtra-engine: table is not available yet\n", stderr);
  return 2;
}
}  // namespace jx::cli
