#pragma once

#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace juxtra::files {

// Paths written by save_file in this run. Paths compare component by component,
// so "/a/./b", "/a//b" and "/a/b/" all name "/a/b".
class SavedRegistry {
 public:
  void add(std::string_view path);
  bool contains(std::string_view path) const;

  static std::string normalized(std::string_view path);

 private:
  mutable std::mutex mutex_;
  std::set<std::string> paths_;
};

}  // namespace juxtra::files
