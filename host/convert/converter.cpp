/*
 * Turns office documents into PDF by running an installed LibreOffice, Word or PowerPoint.
 * convert() checks the extension, writes the bytes into a new private work folder and lets
 * attempt() try each suitable converter in detection order until one delivers. Its LiveFolder
 * lists the folder in g_live_folders and deletes it when convert() returns.
 * remove_live_work_folders() clears the listed folders, while remove_stale_work_folders() finds
 * those of ended processes by the process id in their names.
 */
#include "convert/converter.h"

#include <fcntl.h>
#include <glob.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "convert/office_scripts.h"
#include "convert/runner.h"
#include "files/file_name.h"
#include "files/save_service.h"

namespace juxtra::convert {

namespace fs = std::filesystem;
using channel::Result;

namespace {

// Keeps folder names apart when two conversions in this process read the same clock value.
std::atomic<uint64_t> g_conversion_counter{0};

// Work folders of running conversions (they hold copies of the user's documents).
std::mutex g_live_mutex;
// Guarded by g_live_mutex.
std::set<std::string> g_live_folders;

// Owns a work folder for the length of one conversion: listed on construction, deleted and
// unlisted on destruction, whichever way convert() returns.
struct LiveFolder {
  fs::path dir;
  explicit LiveFolder(fs::path d) : dir(std::move(d)) {
    std::lock_guard lock(g_live_mutex);
    g_live_folders.insert(dir.string());
  }
  ~LiveFolder() {
    std::error_code ignored;
    // Deletes before unlisting, so the folder stays visible to remove_live_work_folders() until it
    // is gone. The slow deletion runs without the lock and so does not hold up other conversions.
    fs::remove_all(dir, ignored);
    std::lock_guard lock(g_live_mutex);
    g_live_folders.erase(dir.string());
  }
  // A copy would delete the folder while the other object still uses it.
  LiveFolder(const LiveFolder&) = delete;
  LiveFolder& operator=(const LiveFolder&) = delete;
};

// Creates each missing folder of `dir` private to the user.
std::error_code make_private_dirs(const fs::path& dir) {
  std::error_code ec;
  fs::path so_far;
  for (const auto& part : dir) {
    so_far /= part;
    if (fs::is_directory(so_far, ec)) continue;
    // Another process may create the folder between the check and this call, so EEXIST is no
    // error. Folders that already exist keep their mode.
    if (::mkdir(so_far.c_str(), 0700) != 0 && errno != EEXIST) {
      return {errno, std::generic_category()};
    }
  }
  return {};
}

// Writes a new file readable by the user only.
std::optional<std::string> write_private_file(const fs::path& path, const channel::Bytes& bytes) {
  // O_EXCL refuses a path that already exists, symbolic links included, and the mode applies from
  // the moment of creation. O_CLOEXEC keeps the descriptor out of the converter processes.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return std::string(std::strerror(errno));
  size_t done = 0;
  while (done < bytes.size()) {
    // write() may take only part of the data, so the loop continues from done; EINTR just means
    // trying again.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Taken before close(), which may overwrite errno.
      const std::string err = std::strerror(errno);
      ::close(fd);
      return err;
    }
    done += static_cast<size_t>(n);
  }
  // Some file systems report a failed write only on close.
  if (::close(fd) != 0) return std::string(std::strerror(errno));
  return std::nullopt;
}

// Path of the program a process runs, or "" when the link cannot be read, for instance because the
// process has ended.
std::string exe_of(const std::string& pid) {
  std::error_code ec;
  const auto target = fs::read_symlink("/proc/" + pid + "/exe", ec);
  return ec ? "" : target.string();
}

bool is_file(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// Folders carry the execute bit too, so the file check is needed as well.
bool is_program(const fs::path& p) { return is_file(p) && access(p.c_str(), X_OK) == 0; }

std::string lower(std::string s) {
  // The unsigned char parameter matters: tolower() is undefined for negative values other than
  // EOF.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// PATH wins over the fixed folders, and within a folder soffice wins over libreoffice. Returns
// nothing if no candidate is an executable file.
std::optional<std::string> find_libre_office_program() {
  const char* names[] = {"soffice", "libreoffice"};
  if (const char* path = std::getenv("PATH")) {
    std::string dirs = path;
    size_t start = 0;
    // For "/a:/b" the pieces start at 0 and 3; start then becomes 6, past the length of 5, and the
    // loop ends.
    while (start <= dirs.size()) {
      size_t end = dirs.find(':', start);
      if (end == std::string::npos) end = dirs.size();
      const std::string dir = dirs.substr(start, end - start);
      for (const char* name : names) {
        // An empty PATH entry would mean the current folder and is skipped.
        if (!dir.empty() && is_program(fs::path(dir) / name))
          return (fs::path(dir) / name).string();
      }
      start = end + 1;
    }
  }
  std::vector<std::string> folders = {"/usr/bin", "/usr/lib/libreoffice/program"};
  glob_t g{};
  if (glob("/opt/libreoffice*/program", GLOB_ONLYDIR, nullptr, &g) == 0) {
    std::vector<std::string> found(g.gl_pathv, g.gl_pathv + g.gl_pathc);
    std::sort(found.rbegin(), found.rend());  // newest version first
    folders.insert(folders.end(), found.begin(), found.end());
  }
  // g starts zeroed, so this also holds when glob() matched nothing.
  globfree(&g);
  folders.push_back("/snap/bin");
  for (const auto& dir : folders) {
    for (const char* name : names) {
      if (is_program(fs::path(dir) / name)) return (fs::path(dir) / name).string();
    }
  }
  return std::nullopt;
}

// run_with_limit() returns an error text or nothing, so no value means that flatpak knows the
// package. The PATH check first avoids starting a program that is not there.
bool flatpak_has_libre_office() {
  if (find_on_path("flatpak").empty()) return false;
  return !run_with_limit({"flatpak", {"info", "org.libreoffice.LibreOffice"}, {}}, "Flatpak",
                         std::chrono::seconds(20))
              .has_value();
}

#ifdef _WIN32
// The CLSID key exists only for a registered automation class, and reg fails when the key is
// missing.
bool automation_class_registered(const std::string& cls) {
  return !run_with_limit({"reg", {"query", "HKCR\\" + cls + "\\CLSID"}, {}}, "reg",
                         std::chrono::seconds(20))
              .has_value();
}
#endif

// Returns nothing on success and an error text otherwise; *pdf is written only on success.
std::optional<std::string> read_pdf(const fs::path& file, const std::string& label,
                                    channel::Bytes* pdf) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::string(std::strerror(errno));
  channel::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The stream may fail without setting errno, in which case EIO supplies a message.
  if (in.bad()) return std::string(std::strerror(errno ? errno : EIO));
  if (bytes.empty()) return label + " produced an empty PDF";
  *pdf = std::move(bytes);
  return std::nullopt;
}

}  // namespace

std::string kind_name(Kind kind) {
  // detect_converter() sends these strings as "kind", so changing one changes its reply.
  switch (kind) {
    case Kind::kLibreOffice:
      return "libreOffice";
    case Kind::kMsWord:
      return "msWord";
    case Kind::kMsPowerPoint:
      return "msPowerPoint";
  }
  return "";
}

Converter libre_office(Launch launch) {
  return {Kind::kLibreOffice, "LibreOffice", std::move(launch)};
}

// The order is also the order of attempts in convert(), so Word and PowerPoint come before
// LibreOffice. Flatpak is asked only if no program file was found, which saves starting a process.
std::vector<Converter> detect_converters() {
  std::vector<Converter> list;
#ifdef _WIN32
  if (automation_class_registered("Word.Application")) {
    list.push_back({Kind::kMsWord, "Microsoft Word", {}});
  }
  if (automation_class_registered("PowerPoint.Application")) {
    list.push_back({Kind::kMsPowerPoint, "Microsoft PowerPoint", {}});
  }
#endif
  if (auto program = find_libre_office_program()) {
    list.push_back(libre_office(*program));
  } else if (flatpak_has_libre_office()) {
    list.push_back(libre_office(FlatpakLaunch{}));
  }
  return list;
}

// Expects ext in lower case. The kAccepted list in convert() must name the same extensions, as one
// added only here is still rejected there.
bool handles(const Converter& converter, const std::string& ext) {
  const bool text = ext == "doc" || ext == "docx" || ext == "odt" || ext == "rtf";
  const bool slides = ext == "ppt" || ext == "pptx" || ext == "odp";
  switch (converter.kind) {
    case Kind::kMsWord:
      return text;
    case Kind::kMsPowerPoint:
      return slides;
    case Kind::kLibreOffice:
      return text || slides;
  }
  return false;
}

std::string profile_url(const std::string& path) {
  std::string url;
  for (char c : path) {
    if (c == '\\') {
      url += '/';
    } else if (c == ' ') {
      url += "%20";
    } else {
      url += c;
    }
  }
  return (url.rfind('/', 0) == 0 ? "file://" : "file:///") + url;
}

// A profile of its own keeps LibreOffice from handing the job to an instance the user already has
// open.
std::vector<std::string> libre_office_args(const std::string& profile_dir,
                                           const std::string& out_dir, const std::string& input) {
  return {"-env:UserInstallation=" + profile_url(profile_dir),
          "--headless",
          "--norestore",
          "--nolockcheck",
          "--convert-to",
          "pdf",
          "--outdir",
          out_dir,
          input};
}

std::string ConvertService::work_root() const {
  return (fs::path(env_.data_dir) / "org.juxtra.app" / "convert").string();
}

// Detection runs once per service, even with concurrent callers, so a converter installed later is
// not noticed by this service. If detect throws, the next call tries again.
const std::vector<Converter>& ConvertService::converters() {
  std::call_once(detected_once_, [this] { detected_ = env_.detect(); });
  return detected_;
}

Result ConvertService::detect_converter() {
  channel::Json list = channel::Json::array();
  for (const auto& c : converters())
    list.push_back({{"kind", kind_name(c.kind)}, {"label", c.label}});
  return Result::json(std::move(list));
}

Result ConvertService::convert_to_pdf(const channel::Input& input) {
  const auto name = files::suggested_file_name(files::file_name_header(input));
  if (!name.value) return Result::fail(name.error);
  const channel::Bytes* bytes = input.bytes();
  if (!bytes) return Result::fail("expected a raw byte body");
  return convert(*name.value, *bytes);
}

// Runs one converter on the written input. Returns nothing when *pdf is filled, otherwise the
// error text that convert() collects.
std::optional<std::string> ConvertService::attempt(const Converter& c, const std::string& work,
                                                   const std::string& input, channel::Bytes* pdf) {
  const fs::path dir = work;
  if (c.kind != Kind::kLibreOffice) {
    const fs::path out_pdf = dir / "out.pdf";
    // The paths travel in environment variables, not in the script text, so quotes or blanks in
    // them need no escaping.
    const RunSpec spec{"powershell.exe",
                       {"-NoProfile", "-NonInteractive", "-ExecutionPolicy", "Bypass", "-Command",
                        c.kind == Kind::kMsWord ? kWordScript : kPowerPointScript},
                       {{"JX_IN", input}, {"JX_OUT", out_pdf.string()}}};
    if (auto err = run_with_limit(spec, c.label, env_.limit)) return err;
    if (!is_file(out_pdf)) return c.label + " produced no PDF";
    return read_pdf(out_pdf, c.label, pdf);
  }

  const fs::path out = dir / "out";
  // Each converter tried in this work folder shares its "out" folder.
  if (::mkdir(out.c_str(), 0700) != 0 && errno != EEXIST) {
    return std::string(std::strerror(errno));
  }
  const auto args = libre_office_args((dir / "lo-profile").string(), out.string(), input);
  RunSpec spec;
  if (const auto* program = std::get_if<std::string>(&c.launch)) {
    spec = {*program, args, {}};
  } else if (std::holds_alternative<FlatpakLaunch>(c.launch)) {
    // The sandbox does not necessarily see the work folder, so access is granted for this run.
    // Whatever follows the package name goes to soffice, which is why args are appended at the
    // end.
    spec = {
        "flatpak",
        {"run", "--filesystem=" + dir.string(), "--command=soffice", "org.libreoffice.LibreOffice"},
        {}};
    spec.args.insert(spec.args.end(), args.begin(), args.end());
  } else {
    return std::string("LibreOffice launch misconfigured");
  }
  if (auto err = run_with_limit(spec, c.label, env_.limit)) return err;
  // LibreOffice names its output after the input, and convert() writes "input." plus the
  // extension. Changing one name means changing the other.
  const fs::path produced = out / "input.pdf";
  // A successful exit alone does not count; the file has to be there.
  if (!is_file(produced)) return std::string("LibreOffice could not open this file");
  return read_pdf(produced, c.label, pdf);
}

Result ConvertService::convert(const std::string& file_name, const channel::Bytes& bytes) {
  const std::string ext = lower(files::extension_of(file_name).value_or(""));
  static const char* kAccepted[] = {"doc", "docx", "odt", "rtf", "ppt", "pptx", "odp"};
  if (std::none_of(std::begin(kAccepted), std::end(kAccepted),
                   [&](const char* a) { return ext == a; })) {
    return Result::fail("unsupported file type ." + ext);
  }
  std::vector<Converter> usable;
  for (const auto& c : converters()) {
    if (handles(c, ext)) usable.push_back(c);
  }
  if (usable.empty()) return Result::fail("no-converter");

  const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
  // Names look like "4711-99-0": process id, nanoseconds, counter. remove_stale_work_folders()
  // matches this form and reads the process id from it, so the two must change together.
  const fs::path work =
      fs::path(work_root()) / (std::to_string(getpid()) + "-" + std::to_string(nanos) + "-" +
                               std::to_string(g_conversion_counter++));
  if (std::error_code ec = make_private_dirs(work.parent_path())) return Result::fail(ec.message());
  ::chmod(work.parent_path().c_str(), 0700);
  // Fails if the folder already exists, so a conversion does not share its folder with another
  // one.
  if (::mkdir(work.c_str(), 0700) != 0) return Result::fail(std::strerror(errno));
  // Created only after mkdir() succeeded, so it deletes nothing that this call did not make.
  const LiveFolder cleanup{work};

  const fs::path input = work / ("input." + ext);
  if (auto err = write_private_file(input, bytes)) return Result::fail(*err);

  std::vector<std::string> messages;
  // The first success ends the loop and drops earlier errors. If all fail, their texts are joined,
  // as in "Microsoft Word produced no PDF; LibreOffice could not open this file".
  for (const auto& c : usable) {
    channel::Bytes pdf;
    auto err = attempt(c, work.string(), input.string(), &pdf);
    if (!err) return Result::bytes(std::move(pdf));
    messages.push_back(*err);
  }
  std::string joined;
  for (size_t i = 0; i < messages.size(); ++i) joined += (i ? "; " : "") + messages[i];
  return Result::fail(joined);
}

// A conversion still running loses its files here. Its LiveFolder later finds nothing left to
// delete or unlist, which is no error.
void remove_live_work_folders() {
  std::lock_guard lock(g_live_mutex);
  for (const auto& dir : g_live_folders) {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
  g_live_folders.clear();
}

size_t remove_stale_work_folders(const std::string& root) {
  static const std::regex kName(R"(([0-9]+)-[0-9]+-[0-9]+)");
  const std::string self = std::to_string(getpid());
  const std::string own_exe = exe_of("self");
  size_t removed = 0;
  std::error_code ec;
  // A root that does not exist sets ec, so the loop is skipped and the result is 0.
  for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    std::smatch m;
    const std::string name = it->path().filename().string();
    // Entries not named like a work folder are left alone.
    if (!std::regex_match(name, m, kName)) continue;
    const std::string pid = m[1].str();
    // Folders with this process id may belong to a running conversion, so they stay.
    if (pid == self) continue;
    // A folder belongs to a live host only while that process still runs this program.
    if (!own_exe.empty() && exe_of(pid) == own_exe) continue;
    std::error_code ignored;
    if (fs::remove_all(it->path(), ignored) > 0) ++removed;
  }
  return removed;
}

}  // namespace juxtra::convert
