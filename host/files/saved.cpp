/*
 * Keeps a mutex-guarded set of paths in normalized form. Adding and looking up share one
 * normalization, which works on the text alone, so symbolic links are not resolved.
 */
#include "files/saved.h"

#include <vector>

namespace juxtra::files {

std::string SavedRegistry::normalized(std::string_view path) {
  // Empty components and "." after the first component are dropped; ".." is kept as is.
  std::vector<std::string_view> parts;
  const bool absolute = !path.empty() && path.front() == '/';
  size_t i = 0;
  bool first = true;
  while (i <= path.size()) {
    size_t j = path.find('/', i);
    if (j == std::string_view::npos) j = path.size();
    std::string_view part = path.substr(i, j - i);
    // A leading "." survives only in a relative path: "./a/./b" becomes "./a/b", while "/./a"
    // becomes "/a".
    if (!part.empty() && !(part == "." && !(first && !absolute))) parts.push_back(part);
    if (!part.empty()) first = false;
    i = j + 1;
  }
  std::string out = absolute ? "/" : "";
  for (size_t k = 0; k < parts.size(); ++k) {
    if (k) out += '/';
    out += parts[k];
  }
  return out;
}

void SavedRegistry::add(std::string_view path) {
  std::string key = normalized(path);
  // The key is built before locking, so the mutex covers only the set.
  std::lock_guard lock(mutex_);
  paths_.insert(std::move(key));
}

bool SavedRegistry::contains(std::string_view path) const {
  const std::string key = normalized(path);
  std::lock_guard lock(mutex_);
  return paths_.count(key) != 0;
}

}  // namespace juxtra::files
