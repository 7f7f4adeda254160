#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "main/channel.h"

namespace juxtra::convert {

enum class Kind { kLibreOffice, kMsWord, kMsPowerPoint };

// LibreOffice run from the Flatpak package org.libreoffice.LibreOffice.
struct FlatpakLaunch {};

// How LibreOffice is started: a program path, the packaged form, or nothing usable.
using Launch = std::variant<std::monostate, std::string, FlatpakLaunch>;

struct Converter {
  Kind kind;
  std::string label;
  Launch launch;
};

std::string kind_name(Kind kind);
Converter libre_office(Launch launch);

// Detection in order: Word, PowerPoint (Windows only), LibreOffice.
std::vector<Converter> detect_converters();

// Whether a converter handles a lower-cased extension.
bool handles(const Converter& converter, const std::string& ext);

// file://-URL of a profile folder, with blanks as "%20".
std::string profile_url(const std::string& path);

// The nine LibreOffice arguments.
std::vector<std::string> libre_office_args(const std::string& profile_dir,
                                           const std::string& out_dir, const std::string& input);

struct ConvertEnv {
  std::string data_dir;  // the per-user local data folder, normally g_get_user_data_dir()
  std::chrono::milliseconds limit{std::chrono::seconds(90)};
  std::function<std::vector<Converter>()> detect = detect_converters;
};

// Work folders of conversions still running in this process; removed when the host exits
// even while their conversion is still blocked.
void remove_live_work_folders();

// Removes work folders under `root` left by host processes that no longer run.
// Returns how many were removed.
size_t remove_stale_work_folders(const std::string& root);

class ConvertService {
 public:
  explicit ConvertService(ConvertEnv env) : env_(std::move(env)) {}

  channel::Result convert_to_pdf(const channel::Input& input);
  channel::Result detect_converter();

  // Converts bytes of a document named `file_name`; the PDF bytes or the error text.
  channel::Result convert(const std::string& file_name, const channel::Bytes& bytes);

  const std::vector<Converter>& converters();
  std::string work_root() const;

 private:
  std::optional<std::string> attempt(const Converter& c, const std::string& work,
                                     const std::string& input, channel::Bytes* pdf);
  ConvertEnv env_;
  std::once_flag detected_once_;
  std::vector<Converter> detected_;
};

}  // namespace juxtra::convert
