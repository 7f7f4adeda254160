#pragma once

#include <gtk/gtk.h>

#include "files/save_service.h"

namespace juxtra::files {

// GtkFileChooserNative, shown on the main thread for a caller on a worker thread. The parent
// window is held weakly: once it is gone, a queued dialog answers "cancelled".
class GtkSaveDialog : public SaveDialog {
 public:
  explicit GtkSaveDialog(GtkWindow* parent) { g_weak_ref_init(&parent_, parent); }
  ~GtkSaveDialog() override { g_weak_ref_clear(&parent_); }
  GtkSaveDialog(const GtkSaveDialog&) = delete;
  GtkSaveDialog& operator=(const GtkSaveDialog&) = delete;
  std::optional<SaveChoice> ask(const SaveRequest& request) override;

 private:
  GWeakRef parent_;
};

// org.freedesktop.FileManager1.ShowItems on the session bus; when that fails,
// the file's folder opened with its default handler.
class DbusRevealer : public Revealer {
 public:
  std::string reveal(const std::string& path) override;
};

}  // namespace juxtra::files
