#pragma once

// Each sub-command reads its arguments (after the sub-command name) and
// standard input, writes its answer to standard output and returns the exit
// status: 0 on success, 2 on bad input (with one line on standard error).
namespace jx::cli {
int runWord(int argc, char** argv);
int runTable(int argc, char** argv);
int runPixel(int argc, char** argv);
int runDocument(int argc, char** argv);
}  // namespace jx::cli
