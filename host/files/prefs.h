#pragma once

#include <optional>
#include <string>

namespace juxtra::files {

struct Prefs {
  std::optional<std::string> last_save_dir;
};

// A missing, unreadable or malformed file reads as empty prefs.
Prefs read_prefs(const std::string& path);

// Writes the file whole, creating its folder chain; returns false on failure.
bool write_prefs(const std::string& path, const Prefs& prefs);

}  // namespace juxtra::files
