/*
 * Loads and stores a small preferences record as a JSON object. Reading turns content it cannot
 * use into empty prefs, so a caller only has to test the optional field. Writing replaces the
 * previous content and reports whether the stream took everything.
 */
#include "files/prefs.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

namespace juxtra::files {

Prefs read_prefs(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // With exceptions turned off, bad syntax, including an empty file, comes back as a discarded
  // value.
  const auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return {};
  Prefs prefs;
  if (auto it = doc.find("last_save_dir"); it != doc.end()) {
    if (it->is_string()) {
      prefs.last_save_dir = it->get<std::string>();
    } else if (!it->is_null()) {
      return {};  // a wrongly typed field makes the whole record unreadable
    }
  }
  return prefs;
}

bool write_prefs(const std::string& path, const Prefs& prefs) {
  nlohmann::json doc = nlohmann::json::object();
  doc["last_save_dir"] =
      prefs.last_save_dir ? nlohmann::json(*prefs.last_save_dir) : nlohmann::json(nullptr);
  std::error_code ec;
  const auto parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out << doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
  // Closing flushes the buffer, so a late error such as a full disk still reaches the returned
  // state.
  out.close();
  return static_cast<bool>(out);
}

}  // namespace juxtra::files
