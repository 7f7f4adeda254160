/*
 * Serves files from below one root folder. Site::serve turns the request path into a real file
 * through resolve, which refuses what ends up outside the root, then reads the whole file into
 * memory and sends it with caching and security headers. Refused paths, missing files and folders
 * without an index.html get the same plain 404. The root is resolved once, when the Site is built,
 * and if that fails every request gets a 404.
 */
#include "static/site.h"

#include <fstream>
#include <iterator>
#include <map>

#include "api/reply.h"
#include "main/resources.h"

namespace juxtra::server {

namespace fs = std::filesystem;

namespace {

// Compares whole path components, not text: with root /srv/site, the file /srv/site2/a is outside
// although the strings share a prefix. Both paths must be canonical, and the root itself counts as
// inside.
bool inside(const fs::path& file, const fs::path& root) {
  auto r = root.begin();
  auto f = file.begin();
  for (; r != root.end(); ++r, ++f) {
    if (f == file.end() || *r != *f) return false;
  }
  return true;
}

void not_found(httplib::Response& res) {
  res.status = 404;
  res.set_content("Not found\n", "text/plain; charset=utf-8");
}

}  // namespace

std::string content_type_for(const std::string& name) {
  static const std::map<std::string, std::string> kTypes = {
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json; charset=utf-8"},
      {".webmanifest", "application/manifest+json"},
      {".map", "application/json; charset=utf-8"},
      {".txt", "text/plain; charset=utf-8"},
      {".xml", "application/xml"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},
      {".webp", "image/webp"},
      {".avif", "image/avif"},
      {".ico", "image/x-icon"},
      {".bmp", "image/bmp"},
      {".tif", "image/tiff"},
      {".tiff", "image/tiff"},
      {".wasm", "application/wasm"},
      {".woff", "font/woff"},
      {".woff2", "font/woff2"},
      {".ttf", "font/ttf"},
      {".otf", "font/otf"},
      {".pdf", "application/pdf"},
      {".csv", "text/csv; charset=utf-8"},
      // Compressed data files (OCR data) are served as they are, without Content-Encoding.
      {".gz", "application/gzip"},
  };
  // Only the last extension counts, so data.json.gz is looked up as .gz. Case is folded below, so
  // .PNG finds .png.
  const std::string ext = fs::path(name).extension().string();
  std::string lower;
  for (char c : ext) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto it = kTypes.find(lower);
  return it == kTypes.end() ? "application/octet-stream" : it->second;
}

Site::Site(const fs::path& root) {
  std::error_code ec;
  // canonical follows symbolic links, which gives the root the same form as the files that resolve
  // compares with it.
  root_ = fs::canonical(root, ec);
  // An empty root makes resolve refuse every path.
  if (ec) root_.clear();
}

std::optional<fs::path> Site::resolve(const std::string& path) const {
  if (root_.empty() || path.empty() || path[0] != '/') return std::nullopt;
  // A NUL byte would cut the name short in a system call, so the file opened could differ from the
  // path checked.
  if (path.find('\0') != std::string::npos || path.find('\\') != std::string::npos)
    return std::nullopt;
  fs::path rel;
  size_t start = 1;
  // Each pass takes the part up to the next slash. Empty parts are skipped, so /a//b/ becomes a/b
  // and / stays empty, meaning the root folder.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    if (part == "." || part == "..") return std::nullopt;
    // A part holds no slash and so is never absolute; appending an absolute path would replace
    // what came before it.
    if (!part.empty()) rel /= part;
    start = end + 1;
  }
  std::error_code ec;
  // canonical fails when the file does not exist, so a missing file ends here as well.
  const fs::path file = fs::canonical(root_ / rel, ec);
  if (ec || !inside(file, root_)) return std::nullopt;  // symbolic links leading out included
  return file;
}

void Site::serve(const httplib::Request& req, httplib::Response& res) const {
  auto file = resolve(req.path);
  if (!file) return not_found(res);
  std::error_code ec;
  if (fs::is_directory(*file, ec)) {
    if (req.path.back() != '/') {
      res.status = 301;
      res.set_header("Location", req.path + "/");
      return;
    }
    // The index file goes through resolve again, so one that links out of the root is refused too.
    file = resolve(req.path + "index.html");
    if (!file) return not_found(res);
  } else if (req.path.back() == '/') {
    // resolve drops a trailing slash, so without this test /a.js/ would serve the same file as
    // /a.js.
    return not_found(res);
  }
  // Pipes and devices are left out, since reading one could block, as is an index.html that is
  // itself a folder.
  if (!fs::is_regular_file(*file, ec)) return not_found(res);
  std::ifstream in(*file, std::ios::binary);
  if (!in) return not_found(res);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Files with this folder in their path may be cached for a year, 31536000 seconds; others must
  // be checked with the server before each reuse.
  const bool immutable = req.path.find("/_app/immutable/") != std::string::npos;
  res.set_header("Cache-Control", immutable ? "public, max-age=31536000, immutable" : "no-cache");
  // Browsers then keep to the declared type instead of guessing one from the bytes.
  res.set_header("X-Content-Type-Options", "nosniff");
  // The view runs under the same policy as in the desktop window.
  res.set_header("Content-Security-Policy", resources::content_security_policy());
  res.status = 200;
  // The type comes from the resolved file, not the request path, so a folder request gets the type
  // of its index.html.
  set_body(res, std::move(bytes), content_type_for(file->filename().string()));
}

}  // namespace juxtra::server
