/*
 * Lets a worker thread ask for a save location and wait while GTK works on the main loop, and
 * shows a file in the file manager. ask queues show_dialog as an idle callback and blocks on a
 * future; show_dialog opens the chooser, and on_response fulfils the promise. The heap-allocated
 * PendingDialog is freed by whichever of the two callbacks answers it. reveal stands apart and
 * makes blocking calls on its caller's thread.
 */
#include "files/gtk_dialog.h"

#include <future>

namespace juxtra::files {

namespace {

struct PendingDialog {
  SaveRequest request;
  // Borrowed from the GtkSaveDialog, which must outlive the ask call; it is read only before the
  // answer is set.
  GWeakRef* parent;
  std::promise<std::optional<SaveChoice>> done;
};

void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  auto* pending = static_cast<PendingDialog*>(data);
  std::optional<SaveChoice> choice;
  if (response == GTK_RESPONSE_ACCEPT) {
    if (GFile* file = gtk_file_chooser_get_file(GTK_FILE_CHOOSER(dialog))) {
      SaveChoice c;
      // A location without a local path leaves c.path unassigned and is known by its URI alone.
      if (char* path = g_file_get_path(file)) {
        c.path = path;
        g_free(path);
      }
      char* uri = g_file_get_uri(file);
      c.uri = uri ? uri : "";
      g_free(uri);
      g_object_unref(file);
      choice = std::move(c);
    }
  }
  // The future keeps the shared state alive, so pending can be deleted right after the answer is
  // set.
  pending->done.set_value(std::move(choice));
  delete pending;
  g_object_unref(dialog);
}

gboolean show_dialog(gpointer data) {
  auto* pending = static_cast<PendingDialog*>(data);
  // Yields a strong reference or null, so the window cannot be freed while the dialog is being
  // created.
  auto* parent = static_cast<GtkWindow*>(g_weak_ref_get(pending->parent));
  if (!parent || gtk_widget_in_destruction(GTK_WIDGET(parent))) {
    if (parent) g_object_unref(parent);
    pending->done.set_value(std::nullopt);
    delete pending;
    return G_SOURCE_REMOVE;
  }
  GtkFileChooserNative* dialog =
      gtk_file_chooser_native_new(nullptr, parent, GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr);
  g_object_unref(parent);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  if (pending->request.start_dir) {
    gtk_file_chooser_set_current_folder(chooser, pending->request.start_dir->c_str());
  }
  gtk_file_chooser_set_current_name(chooser, pending->request.suggested_name.c_str());
  if (pending->request.filter) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, pending->request.filter->label.c_str());
    gtk_file_filter_add_pattern(filter, ("*." + pending->request.filter->extension).c_str());
    gtk_file_chooser_add_filter(chooser, filter);
  }
  g_signal_connect(dialog, "response", G_CALLBACK(on_response), pending);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
  return G_SOURCE_REMOVE;
}

}  // namespace

// Must not run on the main-loop thread: get would block the very loop that has to show the dialog.
std::optional<SaveChoice> GtkSaveDialog::ask(const SaveRequest& request) {
  auto* pending = new PendingDialog{request, &parent_, {}};
  // Taken before queueing, since a callback may delete pending at any time after g_idle_add.
  auto answer = pending->done.get_future();
  g_idle_add(show_dialog, pending);
  return answer.get();
}

std::string DbusRevealer::reveal(const std::string& path) {
  GError* error = nullptr;
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, &error);
  if (!uri) {
    std::string text = error->message;
    g_error_free(error);
    return text;
  }
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (bus) {
    const gchar* uris[] = {uri, nullptr};
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
        "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr,
        G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
    g_object_unref(bus);
    if (reply) {
      g_variant_unref(reply);
      g_free(uri);
      return "";
    }
  }
  // The error must be cleared before its pointer is passed on again. The bus failure is dropped
  // here, so the returned text describes only the folder attempt.
  g_clear_error(&error);
  g_free(uri);

  gchar* folder = g_path_get_dirname(path.c_str());
  gchar* folder_uri = g_filename_to_uri(folder, nullptr, &error);
  g_free(folder);
  std::string text;
  if (!folder_uri || !g_app_info_launch_default_for_uri(folder_uri, nullptr, &error)) {
    text = error ? error->message : "could not open the folder";
  }
  g_clear_error(&error);
  g_free(folder_uri);
  return text;
}

}  // namespace juxtra::files
