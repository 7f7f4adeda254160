#pragma once

#include <gtk/gtk.h>

#include "files/save_service.h"

namespace juxtra::files {

// GtkFileChooserNative, shown on the main thread for a caller on a worker thread.
class GtkSaveDialog : public SaveDialog {
 public:
  explicit GtkSaveDialog(GtkWindow* parent) : parent_(parent) {}
  std::optional<SaveChoice> ask(const SaveRequest& request) override;

 private:
  GtkWindow* parent_;
};

// org.freedesktop.FileManager1.ShowItems on the session bus; when that fails,
// the file's folder opened with its default handler.
class DbusRevealer : public Revealer {
 public:
  std::string reveal(const std::string& path) override;
};

}  // namespace juxtra::files
