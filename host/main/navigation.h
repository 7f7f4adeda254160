#pragma once

#include <string>

namespace juxtra {

// What the window does with a navigation: stay on the app's own pages, hand the address to
// the system's handler, or drop it.
enum class NavigationVerdict { kAllow, kOpenOutside, kRefuse };

// Lower-cased scheme of an address ("" when it has none).
std::string scheme_of(const std::string& uri);

// Whether an address may be handed to the system's handler: http, https, mailto and tel.
bool opens_outside(const std::string& uri);

// The main frame may load `app_origin` pages (and about:blank, which gets no host object);
// a new window is never opened inside.
NavigationVerdict judge_navigation(const std::string& uri, const std::string& app_origin,
                                   bool new_window);

}  // namespace juxtra
