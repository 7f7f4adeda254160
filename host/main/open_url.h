#pragma once

#include <string>
#include <vector>

#include "main/channel.h"

namespace juxtra {

// The system's handlers for addresses; tests replace it.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // Opens the address with the default handler; empty on success, else the failure.
  virtual std::string open_default(const std::string& uri) = 0;
  // Desktop-entry ids of installed applications that declare the scheme ("x-scheme-handler/…").
  virtual std::vector<std::string> handlers_for(const std::string& scheme) = 0;
  // Launches one of those applications with the address; empty on success, else the failure.
  virtual std::string launch(const std::string& app_id, const std::string& uri) = 0;
};

// GIO's application registry.
UrlOpener& gio_opener();

// open_url {url, with?}: http, https, mailto and tel only. `with` names an installed
// application by its desktop-entry id ("org.gnome.Epiphany.desktop", ".desktop" optional)
// that handles the address's scheme; never a path or a command line.
channel::Result open_url(const channel::Input& input, UrlOpener& opener);

}  // namespace juxtra
