/*
 * Opens an address in another application on behalf of a command. open_url checks the scheme
 * first, so a refused address never reaches the opener. Without `with` it uses the default
 * handler; with it, the name must match one of the ids the opener lists for that scheme before
 * launch is called. The GIO opener finds those applications by scanning the registry on each call,
 * and reports a failure as text, where an empty string means success.
 */
#include "main/open_url.h"

#include <gio/gio.h>

#include <algorithm>

#include "main/navigation.h"

namespace juxtra {

namespace {

std::string take_error(GError* error, const std::string& fallback) {
  std::string text = error ? error->message : fallback;
  // The message is copied above because this frees it. A null error is fine here and leaves the
  // fallback text.
  g_clear_error(&error);
  return text;
}

// Installed applications that list `type` among their supported types. (GIO's per-type
// lookup depends on the shared MIME database, which minimal systems lack.)
std::vector<GAppInfo*> apps_for(const std::string& type) {
  std::vector<GAppInfo*> found;
  GList* all = g_app_info_get_all();
  for (GList* l = all; l; l = l->next) {
    auto* app = G_APP_INFO(l->data);
    if (const char** types = g_app_info_get_supported_types(app)) {
      for (; *types; ++types) {
        if (g_ascii_strcasecmp(*types, type.c_str()) == 0) {
          // The extra reference keeps the application alive when the list is freed below; the
          // caller has to release it. Stopping at the first match adds an application once even if
          // it lists the type twice.
          found.push_back(G_APP_INFO(g_object_ref(app)));
          break;
        }
      }
    }
  }
  g_list_free_full(all, g_object_unref);
  return found;
}

class GioOpener : public UrlOpener {
 public:
  std::string open_default(const std::string& uri) override {
    GError* error = nullptr;
    if (g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error)) return "";
    return take_error(error, "could not open " + uri);
  }

  std::vector<std::string> handlers_for(const std::string& scheme) override {
    std::vector<std::string> ids;
    for (GAppInfo* app : apps_for("x-scheme-handler/" + scheme)) {
      // An application without an id cannot be named later, so it is left out, but its reference
      // is still released.
      if (const char* id = g_app_info_get_id(app)) ids.emplace_back(id);
      g_object_unref(app);
    }
    return ids;
  }

  std::string launch(const std::string& app_id, const std::string& uri) override {
    GAppInfo* app = nullptr;
    // Looks the application up again by id, since handlers_for returned only strings. The first
    // match keeps its reference until after the launch; the others are released here.
    for (GAppInfo* candidate : apps_for("x-scheme-handler/" + scheme_of(uri))) {
      const char* id = g_app_info_get_id(candidate);
      if (!app && id && app_id == id) {
        app = candidate;
      } else {
        g_object_unref(candidate);
      }
    }
    if (!app) return "application " + app_id + " is not installed";
    // A one-node list on the stack is enough for a single address and leaves nothing to free.
    GList uris{const_cast<char*>(uri.c_str()), nullptr, nullptr};
    GError* error = nullptr;
    const bool ok = g_app_info_launch_uris(app, &uris, nullptr, &error);
    g_object_unref(app);
    return ok ? "" : take_error(error, "could not open " + uri);
  }
};

}  // namespace

UrlOpener& gio_opener() {
  static GioOpener opener;
  return opener;
}

channel::Result open_url(const channel::Input& input, UrlOpener& opener) {
  const auto url = channel::string_arg(input, "url");
  if (!url) return channel::Result::fail("missing argument url");
  const std::string scheme = scheme_of(*url);
  if (!opens_outside(*url)) {
    return channel::Result::fail("opening " + (scheme.empty() ? std::string("this") : scheme) +
                                 " addresses is not allowed");
  }
  std::string err;
  if (const auto with = channel::string_arg(input, "with")) {
    std::string id = *with;
    // The length test comes first because size() - 8 would wrap on a shorter name.
    // "org.gnome.Epiphany" becomes "org.gnome.Epiphany.desktop"; a name that already ends so is
    // kept.
    if (id.size() < 8 || id.compare(id.size() - 8, 8, ".desktop") != 0) id += ".desktop";
    const auto handlers = opener.handlers_for(scheme);
    const bool known = with->find_first_of("/\\ \t") == std::string::npos &&
                       std::find(handlers.begin(), handlers.end(), id) != handlers.end();
    if (!known) {
      return channel::Result::fail("\"" + *with + "\" is not an installed application that opens " +
                                   scheme + " addresses");
    }
    err = opener.launch(id, *url);
  } else {
    err = opener.open_default(*url);
  }
  if (err.empty()) return channel::Result::json(nullptr);
  return channel::Result::fail(err);
}

}  // namespace juxtra
