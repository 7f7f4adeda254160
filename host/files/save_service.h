#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "files/saved.h"
#include "main/channel.h"

namespace juxtra::files {

struct FileFilter {
  std::string label;      // "XLSX"
  std::string extension;  // "xlsx"
};

struct SaveRequest {
  std::string suggested_name;
  std::optional<std::string> start_dir;
  std::optional<FileFilter> filter;
};

// The location the user picked: a local path, or only a URI when it is not local.
struct SaveChoice {
  std::optional<std::string> path;
  std::string uri;
};

// The native save dialog; tests replace it. Returns nullopt when the user cancels.
class SaveDialog {
 public:
  virtual ~SaveDialog() = default;
  virtual std::optional<SaveChoice> ask(const SaveRequest& request) = 0;
};

// Shows a file in the file manager; returns an empty text on success, else the failure.
class Revealer {
 public:
  virtual ~Revealer() = default;
  virtual std::string reveal(const std::string& path) = 0;
};

struct FileEnv {
  std::string prefs_path;
  std::optional<std::string> documents_dir;
  std::optional<std::string> home_dir;

  // $XDG_CONFIG_HOME/org.juxtra.app/prefs.json, XDG Documents, home.
  static FileEnv from_system();
};

class FileService {
 public:
  FileService(FileEnv env, SaveDialog& dialog, Revealer& revealer, SavedRegistry& saved)
      : env_(std::move(env)), dialog_(dialog), revealer_(revealer), saved_(saved) {}

  channel::Result save_file(const channel::Input& input);
  channel::Result reveal_saved(const channel::Input& input);

  // The dialog's starting folder: last save folder, Documents, home, none.
  std::optional<std::string> start_dir() const;

 private:
  FileEnv env_;
  SaveDialog& dialog_;
  Revealer& revealer_;
  SavedRegistry& saved_;
  std::mutex prefs_mutex_;  // overlapping saves write prefs.json one after the other
};

// The "x-file-name" header of a request, if present.
std::optional<std::string> file_name_header(const channel::Input& input);

}  // namespace juxtra::files
