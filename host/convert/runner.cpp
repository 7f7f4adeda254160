/*
 * Runs an external converter under a time limit and reports its failure as a message for the user.
 * run_with_limit resolves the program, forks it as leader of a new process group, collects its
 * stderr while polling for its end, then kills the group and reaps the leader. g_groups holds the
 * ids of groups in progress, so that kill_running_converters can end them from another thread. An
 * id enters that set under the same lock as the fork and leaves it before the leader is reaped,
 * because a reaped id may be reused.
 */
#include "convert/runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>

extern char** environ;

namespace juxtra::convert {

namespace {

std::mutex g_groups_mutex;
std::set<pid_t> g_groups;

// Takes the lock itself, so it must not be called with g_groups_mutex held: std::mutex is not
// recursive, which is why run_with_limit inserts directly after its fork.
void track(pid_t group, bool running) {
  std::lock_guard lock(g_groups_mutex);
  if (running) {
    g_groups.insert(group);
  } else {
    g_groups.erase(group);
  }
}

bool is_executable(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

const char* signal_name(int sig) {
  switch (sig) {
    case SIGHUP:
      return "SIGHUP";
    case SIGINT:
      return "SIGINT";
    case SIGQUIT:
      return "SIGQUIT";
    case SIGILL:
      return "SIGILL";
    case SIGTRAP:
      return "SIGTRAP";
    case SIGABRT:
      return "SIGABRT";
    case SIGBUS:
      return "SIGBUS";
    case SIGFPE:
      return "SIGFPE";
    case SIGKILL:
      return "SIGKILL";
    case SIGSEGV:
      return "SIGSEGV";
    case SIGPIPE:
      return "SIGPIPE";
    case SIGALRM:
      return "SIGALRM";
    case SIGTERM:
      return "SIGTERM";
    default:
      return nullptr;
  }
}

}  // namespace

std::string find_on_path(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;  // execve reports what is wrong with it
  const char* path = std::getenv("PATH");
  if (!path) return "";
  std::string dirs = path;
  size_t start = 0;
  // An end at dirs.size() puts start one past the size, which stops the loop: "/usr/bin:/bin" has
  // 13 characters and gives the starts 0, 9 and 14.
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    if (!dir.empty()) {
      std::string candidate = dir + "/" + name;
      struct stat st {};
      if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && is_executable(candidate)) {
        return candidate;
      }
    }
    start = end + 1;
  }
  return "";
}

std::string describe_status(int status) {
  if (WIFEXITED(status)) return "exit status: " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) {
    const int sig = WTERMSIG(status);
    std::string text = "signal: " + std::to_string(sig);
    if (const char* name = signal_name(sig)) text += std::string(" (") + name + ")";
    if (WCOREDUMP(status)) text += " (core dumped)";
    return text;
  }
  return "unknown status " + std::to_string(status);
}

std::string error_output_excerpt(const std::string& raw, size_t max_chars) {
  // Decode leniently into code points.
  std::u32string chars;
  for (size_t i = 0; i < raw.size();) {
    const auto b = static_cast<unsigned char>(raw[i]);
    // C0 and C1 could only begin overlong forms and F5 to FF lie beyond U+10FFFF, so they get
    // length 0, like a stray continuation byte.
    size_t n = b < 0x80                   ? 1
               : (b >= 0xC2 && b <= 0xDF) ? 2
               : (b >= 0xE0 && b <= 0xEF) ? 3
               : (b >= 0xF0 && b <= 0xF4) ? 4
                                          : 0;
    bool ok = n > 0 && i + n <= raw.size();
    char32_t c = n == 1 ? b : (b & (0x7F >> n));
    for (size_t k = 1; ok && k < n; ++k) {
      const auto cb = static_cast<unsigned char>(raw[i + k]);
      if ((cb & 0xC0) != 0x80) ok = false;
      c = (c << 6) | (cb & 0x3F);
    }
    if (ok && ((n == 3 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) ||
               (n == 4 && (c < 0x10000 || c > 0x10FFFF)))) {
      ok = false;
    }
    // A bad sequence costs one byte and decoding resumes at the next, so E2 82 41 yields two
    // U+FFFD and then "A".
    if (!ok) {
      chars.push_back(0xFFFD);
      ++i;
    } else {
      chars.push_back(c);
      i += n;
    }
  }
  auto space = [](char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
  };
  size_t b = 0, e = chars.size();
  while (b < e && space(chars[b])) ++b;
  while (e > b && space(chars[e - 1])) --e;
  // The cut counts code points and follows the trim, so leading blanks use up none of max_chars
  // and no character is split when encoded again below.
  chars = chars.substr(b, std::min(e - b, max_chars));
  std::string out;
  for (char32_t c : chars) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::optional<std::string> run_with_limit(const RunSpec& spec, const std::string& label,
                                          std::chrono::milliseconds limit) {
  const std::string program = find_on_path(spec.program);
  if (program.empty()) {
    return label + " could not be started: " + std::strerror(ENOENT);
  }

  // Everything the child needs is prepared before fork: only async-signal-safe calls follow it.
  std::vector<std::string> argv_store{program};
  argv_store.insert(argv_store.end(), spec.args.begin(), spec.args.end());
  std::vector<char*> argv;
  // The pointers refer into argv_store, which must not grow from here on: a reallocation would
  // leave them dangling.
  for (auto& a : argv_store) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::vector<std::string> env_store;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    // Matching the "=" as well keeps a key TMP from also dropping TMPDIR=/x.
    for (const auto& [k, v] : spec.env) replaced |= entry.rfind(k + "=", 0) == 0;
    if (!replaced) env_store.push_back(entry);
  }
  for (const auto& [k, v] : spec.env) env_store.push_back(k + "=" + v);
  std::vector<char*> envp;
  for (auto& e : env_store) envp.push_back(e.data());
  envp.push_back(nullptr);

  // Close-on-exec turns exec_pipe into a start signal: a successful execve closes its write end
  // and the parent reads end of file, while a failed one sends errno through it.
  int err_pipe[2], exec_pipe[2];
  if (pipe2(err_pipe, O_CLOEXEC) != 0)
    return label + " could not be started: " + std::strerror(errno);
  if (pipe2(exec_pipe, O_CLOEXEC) != 0) {
    const int e = errno;
    close(err_pipe[0]);
    close(err_pipe[1]);
    return label + " could not be started: " + std::strerror(e);
  }
  const pid_t parent = getpid();

  // Hold the registry lock across fork so the group is tracked before anyone could kill it.
  std::unique_lock groups_lock(g_groups_mutex);
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The death signal covers only a parent that dies after prctl; a changed parent id shows that
    // it was already gone.
    if (getppid() != parent) _exit(127);
    const int null_fd = open("/dev/null", O_RDWR);
    dup2(null_fd, 0);
    dup2(null_fd, 1);
    dup2(err_pipe[1], 2);
    execve(argv[0], argv.data(), envp.data());
    const int e = errno;
    (void)!write(exec_pipe[1], &e, sizeof e);
    _exit(127);
  }
  if (pid < 0) {
    const int e = errno;
    groups_lock.unlock();
    for (int fd : {err_pipe[0], err_pipe[1], exec_pipe[0], exec_pipe[1]}) close(fd);
    return label + " could not be started: " + std::strerror(e);
  }
  setpgid(pid, pid);  // also from the parent, so the group exists before any kill
  g_groups.insert(pid);
  groups_lock.unlock();

  // The parent's own write ends must be closed first, or the read below would never see end of
  // file after a successful start.
  close(err_pipe[1]);
  close(exec_pipe[1]);
  int exec_errno = 0;
  const ssize_t n = read(exec_pipe[0], &exec_errno, sizeof exec_errno);
  close(exec_pipe[0]);
  if (n == sizeof exec_errno) {
    track(pid, false);
    waitpid(pid, nullptr, 0);
    close(err_pipe[0]);
    return label + " could not be started: " + std::strerror(exec_errno);
  }

  // Lets drain stop once the pipe is empty instead of blocking past the time limit.
  fcntl(err_pipe[0], F_SETFL, O_NONBLOCK);
  std::string err_output;
  constexpr size_t kKeep = 64 * 1024;
  bool err_open = true;
  auto drain = [&] {
    char buf[4096];
    for (;;) {
      const ssize_t got = read(err_pipe[0], buf, sizeof buf);
      if (got > 0) {
        // Output beyond kKeep is still read but dropped, since a full pipe would block the
        // converter. With 65000 bytes held and 4096 read, 536 are kept.
        if (err_output.size() < kKeep)
          err_output.append(buf, std::min<size_t>(got, kKeep - err_output.size()));
        continue;
      }
      if (got == 0) err_open = false;
      break;
    }
  };

  // The leader is reaped only after its group was killed, so the group id cannot be reused
  // by then and the kill reaches only this converter's processes.
  const auto start = std::chrono::steady_clock::now();
  bool timed_out = false;
  for (;;) {
    if (err_open) {
      pollfd pfd{err_pipe[0], POLLIN, 0};
      poll(&pfd, 1, 100);
      drain();
    } else {
      usleep(100 * 1000);
    }
    siginfo_t info{};
    // WNOWAIT leaves the leader unreaped, so it keeps its id. With WNOHANG, waitid also returns 0
    // when nothing has ended, and the zeroed si_pid tells the two apart. The exit test precedes
    // the limit test, so a converter found to have ended is not reported as timed out.
    if (waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid) break;
    if (std::chrono::steady_clock::now() - start >= limit) {
      timed_out = true;
      break;
    }
  }
  // Helpers the converter started and left behind go with it.
  kill(-pid, SIGKILL);
  track(pid, false);
  int status = 0;
  waitpid(pid, &status, 0);
  if (err_open) drain();
  close(err_pipe[0]);

  // Tested before the status, which would otherwise just show the SIGKILL sent above.
  if (timed_out) {
    const auto secs = std::chrono::duration_cast<std::chrono::seconds>(limit).count();
    return label + " took longer than " + std::to_string(secs) + " s and was stopped";
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return std::nullopt;
  std::string message = label + " failed (" + describe_status(status) + ")";
  const std::string text = error_output_excerpt(err_output, 400);
  if (!text.empty()) message += ": " + text;
  return message;
}

// Only sends the signals and does not wait: a run_with_limit still in its loop sees its leader
// end, removes the id and reaps the process.
void kill_running_converters() {
  std::lock_guard lock(g_groups_mutex);
  for (pid_t group : g_groups) kill(-group, SIGKILL);
}

}  // namespace juxtra::convert
