#include <cstdio>
#include <cstring>

#include "commands.h"

namespace {
void usage() {
  std::fputs(
      "usage: juxtra-engine word < {\"a\": [...], \"b\": [...]}\n"
      "       juxtra-engine table < diff-request.json\n"
      "       juxtra-engine pixel ORIGINAL MODIFIED [--options JSON] [--out DIFF.png]\n",
      stderr);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    usage();
    return 2;
  }
  const char* cmd = argv[1];
  if (std::strcmp(cmd, "word") == 0) return jx::cli::runWord(argc - 2, argv + 2);
  if (std::strcmp(cmd, "table") == 0) return jx::cli::runTable(argc - 2, argv + 2);
  if (std::strcmp(cmd, "pixel") == 0) return jx::cli::runPixel(argc - 2, argv + 2);
  std::fprintf(stderr, "juxtra-engine: unknown command '%s'\n", cmd);
  usage();
  return 2;
}
