/*
 * Sorts each navigation by its address: the app's own pages may load inside, and other addresses
 * go through the scheme check to be handed to the system or dropped.
 */
#include "main/navigation.h"

#include <algorithm>

namespace juxtra {

std::string scheme_of(const std::string& uri) {
  const size_t colon = uri.find(':');
  if (colon == std::string::npos || colon == 0) return "";
  std::string scheme = uri.substr(0, colon);
  // The cast is needed because isalpha is undefined for a negative char, which a non-ASCII byte
  // can be.
  const bool valid = std::isalpha(static_cast<unsigned char>(scheme[0])) &&
                     std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) {
                       return std::isalnum(c) || c == '+' || c == '-' || c == '.';
                     });
  if (!valid) return "";
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return scheme;
}

bool opens_outside(const std::string& uri) {
  const std::string s = scheme_of(uri);
  return s == "http" || s == "https" || s == "mailto" || s == "tel";
}

NavigationVerdict judge_navigation(const std::string& uri, const std::string& app_origin,
                                   bool new_window) {
  const bool own = uri.rfind(app_origin + "/", 0) == 0 || uri == app_origin;
  if (!new_window && (own || uri == "about:blank")) return NavigationVerdict::kAllow;
  // An own address gets this far only when it asks for a new window.
  if (own) return NavigationVerdict::kRefuse;
  return opens_outside(uri) ? NavigationVerdict::kOpenOutside : NavigationVerdict::kRefuse;
}

}  // namespace juxtra
