/*
 * Saves the bytes of a request where the user chooses and later reveals such files. A save checks
 * the name and the body before the dialog opens, writes the file, remembers its folder in the
 * prefs and then registers the path. Revealing accepts only registered paths, so a successful save
 * has to come first. Cancelling the dialog gives a null result, not an error.
 */
#include "files/save_service.h"

#include <glib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "files/file_name.h"
#include "files/prefs.h"

namespace juxtra::files {

namespace fs = std::filesystem;
using channel::Result;

namespace {

std::string ascii_case(std::string s, bool upper) {
  // Taking each character as unsigned keeps bytes above 127 within the range toupper and tolower
  // accept.
  std::transform(s.begin(), s.end(), s.begin(),
                 [upper](unsigned char c) { return upper ? std::toupper(c) : std::tolower(c); });
  return s;
}

bool is_dir(const std::string& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

// Writes the whole buffer; returns an empty text or "<path>: <system message>".
std::string write_file(const std::string& path, const channel::Bytes& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return path + ": " + std::strerror(errno);
  const size_t written = bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), f);
  int err = written == bytes.size() ? 0 : errno;
  // Buffered data may reach the disk only here, so closing can fail after a complete fwrite. An
  // earlier error is kept.
  if (std::fclose(f) != 0 && err == 0) err = errno;
  // A short write must count as a failure even when errno was left at zero.
  if (written != bytes.size() && err == 0) err = EIO;
  return err ? path + ": " + std::strerror(err) : "";
}

}  // namespace

FileEnv FileEnv::from_system() {
  FileEnv env;
  env.prefs_path = (fs::path(g_get_user_config_dir()) / "org.juxtra.app" / "prefs.json").string();
  // GLib returns null when no such folder is configured; the field then stays empty and start_dir
  // falls through to home.
  if (const char* docs = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS)) {
    env.documents_dir = docs;
  }
  if (const char* home = g_get_home_dir()) env.home_dir = home;
  return env;
}

std::optional<std::string> file_name_header(const channel::Input& input) {
  auto it = input.headers.find("x-file-name");
  if (it == input.headers.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> FileService::start_dir() const {
  const Prefs prefs = read_prefs(env_.prefs_path);
  // The remembered folder may have vanished since the last save, so it is checked on each call;
  // the other two are passed on unchecked.
  if (prefs.last_save_dir && is_dir(*prefs.last_save_dir)) return prefs.last_save_dir;
  if (env_.documents_dir) return env_.documents_dir;
  if (env_.home_dir) return env_.home_dir;
  return std::nullopt;
}

Result FileService::save_file(const channel::Input& input) {
  const auto name = suggested_file_name(file_name_header(input));
  if (!name.value) return Result::fail(name.error);
  const channel::Bytes* bytes = input.bytes();
  if (!bytes) return Result::fail("expected a raw byte body");

  SaveRequest request;
  request.suggested_name = *name.value;
  request.start_dir = start_dir();
  // An extension of "Xlsx" gives the label "XLSX" and the extension "xlsx"; with none, the request
  // carries no filter.
  if (auto ext = extension_of(*name.value); ext && !ext->empty()) {
    request.filter = FileFilter{ascii_case(*ext, true), ascii_case(*ext, false)};
  }

  const std::optional<SaveChoice> choice = dialog_.ask(request);
  if (!choice) return Result::json(nullptr);
  if (!choice->path) return Result::fail("not a local file: " + choice->uri);
  const std::string& path = *choice->path;

  if (std::string err = write_file(path, *bytes); !err.empty()) return Result::fail(err);

  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) {
    // Taken only now, so the lock is not held while the dialog is open or the file is being
    // written.
    std::lock_guard lock(prefs_mutex_);
    write_prefs(env_.prefs_path, Prefs{parent.string()});  // failures are ignored
  }
  saved_.add(path);
  return Result::json(path);
}

Result FileService::reveal_saved(const channel::Input& input) {
  const auto path = channel::string_arg(input, "path");
  if (!path) return Result::fail("missing argument path");
  if (!saved_.contains(*path)) return Result::fail("not a file saved by this session");
  if (std::string err = revealer_.reveal(*path); !err.empty()) return Result::fail(err);
  return Result::json(nullptr);
}

}  // namespace juxtra::files
