/*
 * Turns the command line into Options: defaults first, then the clock offset from the environment,
 * then the flags from left to right. A repeated flag overrides the earlier one, except that
 * --allow-origin adds to a list. Parsing stops at the first problem and returns its message
 * without options.
 */
#include "options.h"

#include <cstdlib>
#include <filesystem>

namespace juxtra::server {

const char* const kUsage =
    "usage: juxtra-server [--listen HOST:PORT] [--data DIR] [--site DIR]\n"
    "                     [--allow-origin ORIGIN]... [--threads N] [--sync full|normal]\n"
    "                     [--sweep SECONDS] [--max-share-bytes N] [--max-comments N]\n";

namespace {

std::string default_data_dir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  std::filesystem::path base;
  // An empty variable counts as unset, here and for HOME below.
  if (xdg && *xdg) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    // Without HOME the folder is relative to the working directory.
    base = std::filesystem::path(home && *home ? home : ".") / ".local" / "share";
  }
  return (base / "org.juxtra.app" / "server").string();
}

std::optional<long long> number(const std::string& text, long long min, long long max) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  // On overflow strtoll returns the nearest long long limit, which the range check refuses because
  // the callers' bounds all lie well inside it.
  const long long v = std::strtoll(text.c_str(), &end, 10);
  // end points at the first character not read, so "12x" is refused instead of being taken as 12.
  if (*end != '\0' || v < min || v > max) return std::nullopt;
  return v;
}

bool parse_listen(const std::string& text, Options* o) {
  // Splitting at the last colon leaves IPv6 addresses whole: both [::1]:8787 and ::1:8787 give
  // host ::1 and port 8787.
  const size_t colon = text.rfind(':');
  if (colon == std::string::npos) return false;
  std::string host = text.substr(0, colon);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  const auto port = number(text.substr(colon + 1), 0, 65535);
  // Nothing is written to *o unless both parts are good.
  if (host.empty() || !port) return false;
  o->host = host;
  o->port = static_cast<int>(*port);
  return true;
}

}  // namespace

ParsedOptions parse_options(int argc, char** argv) {
  Options o;
  o.data_dir = default_data_dir();
#ifdef JX_DEFAULT_SITE
  // The built-in folder counts only if it exists, and --site can still replace it.
  if (std::filesystem::is_directory(JX_DEFAULT_SITE)) o.site_dir = JX_DEFAULT_SITE;
#endif
  if (const char* offset = std::getenv("JUXTRA_SERVER_CLOCK_OFFSET_MS")) {
    // A malformed or out-of-range offset is ignored, whereas a bad flag value stops parsing.
    if (auto v = number(offset, -(1LL << 50), 1LL << 50)) o.clock_offset_ms = *v;
  }
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    // Tested before the value check because help takes no value. Flags to its left are parsed
    // first, so an error in one of them is reported instead.
    if (flag == "--help" || flag == "-h") return {std::nullopt, ""};
    // The remaining flags each take one value, so even an unknown flag in last place is reported
    // as needing one.
    if (i + 1 >= argc) return {std::nullopt, flag + " needs a value"};
    // The next argument is taken whatever it looks like: "--data --site" names a folder called
    // --site.
    const std::string value = argv[++i];
    if (flag == "--listen") {
      if (!parse_listen(value, &o)) return {std::nullopt, "--listen takes HOST:PORT"};
    } else if (flag == "--data") {
      o.data_dir = value;
    } else if (flag == "--site") {
      o.site_dir = value;
    } else if (flag == "--allow-origin") {
      o.allowed_origins.push_back(value);
    } else if (flag == "--threads") {
      auto v = number(value, 4, 4096);
      if (!v) return {std::nullopt, "--threads takes a number from 4 to 4096"};
      o.threads = static_cast<size_t>(*v);
    } else if (flag == "--sync") {
      if (value != "full" && value != "normal")
        return {std::nullopt, "--sync takes full or normal"};
      o.full_sync = value == "full";
    } else if (flag == "--sweep") {
      auto v = number(value, 1, 86400);
      if (!v) return {std::nullopt, "--sweep takes seconds from 1 to 86400"};
      o.sweep_seconds = static_cast<int>(*v);
    } else if (flag == "--max-share-bytes") {
      // The 1LL makes the shift 64 bits wide; 2147483648 does not fit a 32-bit int.
      auto v = number(value, 1024, 1LL << 31);
      if (!v) return {std::nullopt, "--max-share-bytes takes a number from 1024 to 2147483648"};
      o.max_share_bytes = static_cast<size_t>(*v);
    } else if (flag == "--max-comments") {
      auto v = number(value, 1, 1000000);
      if (!v) return {std::nullopt, "--max-comments takes a number from 1 to 1000000"};
      o.max_comments = static_cast<size_t>(*v);
    } else {
      return {std::nullopt, "unknown option " + flag};
    }
  }
  return {std::move(o), ""};
}

}  // namespace juxtra::server
