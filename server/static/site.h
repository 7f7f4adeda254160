#pragma once

#include <httplib.h>

#include <filesystem>
#include <optional>
#include <string>

namespace juxtra::server {

// Content type for a file name, by extension; "application/octet-stream" when unknown.
std::string content_type_for(const std::string& name);

// Serves the browser build of the view from one folder.
class Site {
 public:
  explicit Site(const std::filesystem::path& root);

  // Answers GET/HEAD for `path` (already percent-decoded): a file, a folder's index.html,
  // a redirect from "/route" to "/route/", or 404. Nothing outside the folder is served.
  void serve(const httplib::Request& req, httplib::Response& res) const;

 private:
  std::optional<std::filesystem::path> resolve(const std::string& path) const;
  std::filesystem::path root_;
};

}  // namespace juxtra::server
