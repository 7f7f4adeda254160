/*
 * Picks a command by the first argument and returns its result as the exit code. The memory setup
 * runs before the dispatch, and exceptions that a command lets through are caught in main and
 * reported on stderr. Bad usage, an unknown command and a caught exception all end with code 2.
 */
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "commands.h"
#include "huge_pages.h"

namespace {
void usage() {
  std::fputs(
      "usage: juxtra-engine word < {\"a\": [...], \"b\": [...]}\n"
      "       juxtra-engine table < diff-request.json\n"
      "       juxtra-engine table ORIGINAL.csv MODIFIED.csv [--flags JSON] (also .tsv)\n"
      "       juxtra-engine pixel ORIGINAL MODIFIED [--options JSON] [--out DIFF.png]\n"
      "       juxtra-engine document [REQUEST.json] (or the request on standard input)\n",
      stderr);
}

int fail(const char* cmd, std::string message) {
  // Line breaks become spaces so that the error stays on one line.
  for (char& c : message) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  std::fprintf(stderr, "juxtra-engine %s: %s\n", cmd, message.c_str());
  return 2;
}

int dispatch(const char* cmd, int argc, char** argv) {
  if (std::strcmp(cmd, "word") == 0) return jx::cli::runWord(argc, argv);
  if (std::strcmp(cmd, "table") == 0) return jx::cli::runTable(argc, argv);
  if (std::strcmp(cmd, "pixel") == 0) return jx::cli::runPixel(argc, argv);
  if (std::strcmp(cmd, "document") == 0) return jx::cli::runDocument(argc, argv);
  std::fprintf(stderr, "juxtra-engine: unknown command '%s'\n", cmd);
  usage();
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    usage();
    return 2;
  }
  jx::cli::preferHugePages(argv);
  jx::cli::reuseFreedMemory();
  const char* cmd = argv[1];
  // Whatever a command lets escape ends as bad input, never as an abort.
  try {
    // The command sees only its own arguments: the program name and the command word are skipped.
    return dispatch(cmd, argc - 2, argv + 2);
  } catch (const std::bad_alloc&) {
    // bad_alloc derives from std::exception, so it must be caught first to get this message.
    return fail(cmd, "not enough memory for this input");
  } catch (const std::exception& e) {
    return fail(cmd, e.what());
  } catch (...) {
    return fail(cmd, "unexpected error");
  }
}
