#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace juxtra::convert {

struct RunSpec {
  std::string program;  // absolute path, or a name looked up on PATH
  std::vector<std::string> args;
  std::vector<std::pair<std::string, std::string>> env;  // added to the host's environment
};

// Runs a converter in its own process group with stdin/stdout discarded and stderr captured.
// Returns nullopt on success, else the message for the view, using `label` in it.
std::optional<std::string> run_with_limit(const RunSpec& spec, const std::string& label,
                                          std::chrono::milliseconds limit);

// Ends every converter process group still running (called when the host exits).
void kill_running_converters();

// "exit status: 1", "signal: 9 (SIGKILL)".
std::string describe_status(int wait_status);

// Lenient UTF-8 decoding (U+FFFD for bad bytes), trimmed, cut to `max_chars` characters.
std::string error_output_excerpt(const std::string& raw, size_t max_chars);

// Finds `name` in the folders of PATH; empty when absent.
std::string find_on_path(const std::string& name);

}  // namespace juxtra::convert
