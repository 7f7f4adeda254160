#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace juxtra::server {

struct Options {
  std::string host = "127.0.0.1";
  int port = 8787;  // 0: any free port
  std::string data_dir;
  std::string site_dir;
  std::vector<std::string> allowed_origins;  // besides the server's own and app://localhost
  size_t threads = 256;
  bool full_sync = true;
  int sweep_seconds = 300;
  size_t max_share_bytes = 64u << 20;
  size_t max_comments = 1000;
  int64_t clock_offset_ms = 0;  // tests only: JUXTRA_SERVER_CLOCK_OFFSET_MS
};

struct ParsedOptions {
  std::optional<Options> options;
  std::string error;  // empty with no options: --help was asked for
};

ParsedOptions parse_options(int argc, char** argv);

extern const char* const kUsage;

}  // namespace juxtra::server
