// juxtra-server: shared comparisons with comments, office conversion and the browser view.
#include <httplib.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "api/install.h"
#include "convert/converter.h"
#include "convert/runner.h"
#include "options.h"
#include "store/sqlite_store.h"

using namespace juxtra::server;
namespace fs = std::filesystem;

namespace {

std::string origin_of(const std::string& host, int port) {
  const bool v6 = host.find(':') != std::string::npos;
  return "http://" + (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::vector<std::string> allowed_origins(const Options& o, int port) {
  std::vector<std::string> list = {origin_of(o.host, port), "app://localhost"};
  if (o.host == "127.0.0.1" || o.host == "::1" || o.host == "localhost") {
    list.push_back(origin_of("localhost", port));
    list.push_back(origin_of("127.0.0.1", port));
  }
  list.insert(list.end(), o.allowed_origins.begin(), o.allowed_origins.end());
  return list;
}

// Removes expired shares every `seconds` until stopped.
class Sweeper {
 public:
  Sweeper(ShareStore& store, const Clock& clock, int seconds)
      : thread_([this, &store, clock, seconds] {
          std::unique_lock lock(mutex_);
          // wait_for releases the lock while it sleeps. It returns false on a timeout, which leads
          // to a purge, and true once stop_ is set, which ends the loop. The flag is tested before
          // sleeping, so a stop requested during a purge is not missed.
          while (!wake_.wait_for(lock, std::chrono::seconds(seconds), [this] { return stop_; })) {
            // The lock is given up for the purge so that the destructor can set stop_ meanwhile.
            lock.unlock();
            try {
              // An exception leaving the thread would end the process, so a failed sweep is logged
              // and the next one tries again.
              store.purge_expired(clock.now());
            } catch (const std::exception& e) {
              std::fprintf(stderr, "juxtra-server: sweep failed: %s\n", e.what());
            }
            lock.lock();
          }
        }) {}
  ~Sweeper() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    // This waits for a purge in progress, so the store must outlive the Sweeper.
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  // Declared last because members are built in this order: the thread uses the mutex, condition
  // and flag as soon as it starts.
  std::thread thread_;
};

}  // namespace

int main(int argc, char** argv) {
  const ParsedOptions parsed = parse_options(argc, argv);
  if (!parsed.options) {
    if (parsed.error.empty()) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    std::fprintf(stderr, "juxtra-server: %s\n%s", parsed.error.c_str(), kUsage);
    return 2;
  }
  const Options& o = *parsed.options;

  // SIGINT/SIGTERM are taken by a thread that stops the server.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  // Threads inherit this mask, so it is set before main starts any. A thread with the signals
  // unblocked could receive one and end the process before sigwait sees it.
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  // Writing to a connection the client has closed then gives an error instead of ending the
  // process.
  signal(SIGPIPE, SIG_IGN);

  std::error_code ec;
  fs::create_directories(o.data_dir, ec);
  if (ec) {
    std::fprintf(stderr, "juxtra-server: cannot create %s: %s\n", o.data_dir.c_str(),
                 ec.message().c_str());
    return 1;
  }
  // Only the owning user gets access, also when the folder existed before.
  chmod(o.data_dir.c_str(), 0700);

  std::unique_ptr<ShareStore> store;
  try {
    store = open_sqlite_store({(fs::path(o.data_dir) / "shares.sqlite3").string(), o.full_sync});
  } catch (const std::exception& e) {
    std::fprintf(stderr, "juxtra-server: %s\n", e.what());
    return 1;
  }
  // Conversion work folders live below the data folder.
  juxtra::convert::ConvertService converter(juxtra::convert::ConvertEnv{
      o.data_dir, std::chrono::seconds(90), juxtra::convert::detect_converters});

  ApiContext ctx{*store};
  // Set before the Sweeper is built, because its thread works on a copy of the clock.
  ctx.clock.offset_ms = o.clock_offset_ms;
  ctx.limits.share_body = o.max_share_bytes;
  ctx.limits.comments_per_share = o.max_comments;
  ctx.converter = &converter;

  std::unique_ptr<Site> site;
  // Without a folder the pointer stays null, and install answers page requests with a plain 404.
  if (!o.site_dir.empty()) site = std::make_unique<Site>(o.site_dir);

  httplib::Server server;
  const size_t threads = o.threads;
  server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  server.set_keep_alive_max_count(100000);
  server.set_tcp_nodelay(true);  // headers and body go out in separate writes
  // An open connection occupies a pool thread even while idle, so this also sets how long an idle
  // client can hold one.
  server.set_keep_alive_timeout(5);
  server.set_read_timeout(30);
  server.set_write_timeout(30);
  // One limit covers every route, so it has to fit the larger of a share and a conversion upload.
  // Tighter limits are left to the routes, as in json_body.
  server.set_payload_max_length(
      std::max(ctx.limits.share_body, ctx.limits.convert_file + ctx.limits.convert_overhead));
  install(server, ctx, site.get());

  // httplib listens with a backlog of 5; the socket is kept here to raise it after binding.
  int listen_fd = -1;
  server.set_socket_options([&listen_fd](int fd) {
    int yes = 1;
    // The callback replaces httplib's default socket options, so address reuse is set here.
    // Without it a restart could fail to bind while old connections linger.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    listen_fd = fd;
  });
  // With port 0 the system picks a free port and the call returns it. Both branches give -1 on
  // failure.
  const int port = o.port == 0 ? server.bind_to_any_port(o.host)
                               : (server.bind_to_port(o.host, o.port) ? o.port : -1);
  if (port < 0) {
    std::fprintf(stderr, "juxtra-server: cannot listen on %s:%d\n", o.host.c_str(), o.port);
    return 1;
  }
  if (listen_fd >= 0) listen(listen_fd, 1024);
  // The origins need the real port, which for port 0 is known only after binding. They are filled
  // in before serving starts because the handlers read the same context.
  ctx.allowed_origins = allowed_origins(o, port);

  std::thread stopper([&server, stop_signals] {
    int sig = 0;
    sigwait(&stop_signals, &sig);
    server.stop();
  });
  // Detached, not joined: if listening ends for a reason other than a signal, this thread would
  // still be waiting in sigwait.
  stopper.detach();
  // Declared after the store, so on return it is destroyed first and its thread has ended before
  // the store closes.
  Sweeper sweeper(*store, ctx.clock, o.sweep_seconds);

  std::printf("juxtra-server listening on %s\n", origin_of(o.host, port).c_str());
  // Output to a pipe is buffered, so without the flush a parent process would not see the address
  // yet.
  std::fflush(stdout);
  const bool ok = server.listen_after_bind();
  juxtra::convert::kill_running_converters();
  return ok ? 0 : 1;
}
