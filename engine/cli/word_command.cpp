#include <cstdio>

#include "commands.h"

namespace jx::cli {
int runWord(int, char**) {
  std::fputs("juxtra-engine: word is not available yet\n", stderr);
  return 2;
}
}  // namespace jx::cli
