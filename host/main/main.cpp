// The Juxtra desktop host: one window with a web view, the compiled-in front end served
// over app://localhost/, and the host commands answered over ipc://localhost/<command>.
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <pthread.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "convert/converter.h"
#include "convert/runner.h"
#include "files/gtk_dialog.h"
#include "files/save_service.h"
#include "main/body_reader.h"
#include "main/channel.h"
#include "main/host_script.h"
#include "main/navigation.h"
#include "main/open_url.h"
#include "main/pool.h"
#include "main/resources.h"

namespace juxtra {

namespace {

// Fixed settings of the application. The identifier also names the data and cache folders, so
// changing it makes the web view start with empty storage.
struct AppConfig {
  const char* product_name = "Juxtra";
  const char* version = "1.0.0";
  const char* identifier = "org.juxtra.app";
  const char* description = "Find differences between two texts, images or documents";
  const char* entry_page = "index.html";
  int width = 1280, height = 800, min_width = 900, min_height = 560;
};

struct AppContext {
  AppConfig config;
  const resources::Table* table = nullptr;
};

// State of the whole process, reached through g_host from callbacks and worker threads. run keeps
// it in a static and, once the main loop has ended, leaves through _exit, so workers never see it
// destroyed.
struct Host {
  AppContext context;
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  channel::CommandTable commands;
  // Bounded lanes: resource decompression, request intake (body and JSON), saving (one dialog
  // at a time), conversion (two at once), and short background calls.
  WorkerPool resource_pool{2, 512};
  WorkerPool intake_pool{2, 64};
  WorkerPool task_pool{1, 8};
  WorkerPool blocking_pool{2, 16};
  WorkerPool short_pool{2, 32};
  files::SavedRegistry saved;
  std::unique_ptr<files::GtkSaveDialog> dialog;
  files::DbusRevealer revealer;
  std::unique_ptr<files::FileService> files;
  std::unique_ptr<convert::ConvertService> converter;
  // trace_startup comes from the environment. The other two flags make each timing line print
  // once, and load_finished is set only while tracing.
  bool trace_startup = false;
  bool load_finished = false;
  bool painted = false;
};

Host* g_host = nullptr;

void log_line(const std::string& line) { std::fprintf(stderr, "juxtra: %s\n", line.c_str()); }

// Returns milliseconds since the kernel started this process, or -1 when the stat file can't be
// opened or has no ")".
double ms_since_process_start() {
  // Field 22 of /proc/self/stat: start time in clock ticks after boot.
  FILE* f = std::fopen("/proc/self/stat", "r");
  if (!f) return -1;
  char buf[1024];
  const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  buf[n] = 0;
  // Field 2 is the program name in parentheses and may itself hold spaces or ")", so counting
  // starts after the last ")". The first space there opens field 3, and the twentieth opens field
  // 22.
  const char* p = std::strrchr(buf, ')');
  if (!p) return -1;
  unsigned long long start = 0;
  int field = 2;
  for (const char* tok = p + 1; *tok && field < 22; ++tok) {
    if (*tok == ' ') {
      ++field;
      if (field == 22) start = std::strtoull(tok + 1, nullptr, 10);
    }
  }
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  // Both times count from boot, suspended time included. With 100 ticks per second, a start of
  // 12345 ticks is 123450 ms; at 124.0 s after boot the result is 550 ms.
  return (now.tv_sec + now.tv_nsec / 1e9) * 1000.0 - start * 1000.0 / sysconf(_SC_CLK_TCK);
}

// ---- app:// resources ----

void finish_with_bytes(WebKitURISchemeRequest* request, unsigned status, const std::string& type,
                       channel::Bytes&& body, const std::pair<const char*, std::string>& header) {
  // The body moves to the heap and GBytes wraps it without a copy. The vector is deleted by the
  // free function when the last reference to the GBytes goes, which may be after this function has
  // returned and WebKit has finished reading.
  auto* owned = new channel::Bytes(std::move(body));
  GBytes* bytes = g_bytes_new_with_free_func(
      owned->data(), owned->size(), [](gpointer p) { delete static_cast<channel::Bytes*>(p); },
      owned);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_status(response, status, nullptr);
  webkit_uri_scheme_response_set_content_type(response, type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", type.c_str());
  soup_message_headers_append(headers, header.first, header.second.c_str());
  soup_message_headers_append(headers, "Cache-Control", "no-cache");
  // The response takes ownership of the headers, which is why they are not released below with the
  // other objects.
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

// Carries a resource from a worker to the main thread. It holds a plain request pointer: whoever
// creates it for later use must hold a reference. Empty `bytes` means the resource is answered as
// unavailable.
struct ResourceReply {
  WebKitURISchemeRequest* request;
  std::string path;
  std::optional<channel::Bytes> bytes;
};

void finish_resource(ResourceReply&& r) {
  if (!r.bytes) {
    GError* error =
        g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "resource %s unavailable", r.path.c_str());
    webkit_uri_scheme_request_finish_error(r.request, error);
    g_error_free(error);
    return;
  }
  finish_with_bytes(r.request, 200, resources::content_type(r.path), std::move(*r.bytes),
                    {"Content-Security-Policy", resources::content_security_policy()});
}

void serve_resource(WebKitURISchemeRequest* request) {
  // Large files (language data, engines) are decompressed off the main thread.
  constexpr uint32_t kInlineLimit = 256 * 1024;
  const resources::Table& table = *g_host->context.table;
  const char* path = webkit_uri_scheme_request_get_path(request);
  const std::string key = resources::request_key(path ? path : "/");
  const resources::Resolved found = resources::resolve(table, key, log_line);
  // Up to 262144 bytes are unpacked right here, as is a missing entry, which needs no unpacking
  // and ends as a not-found error.
  if (!found.entry || found.entry->raw_size <= kInlineLimit) {
    std::optional<channel::Bytes> bytes;
    if (found.entry) bytes = table.read(*found.entry);
    finish_resource({request, found.path, std::move(bytes)});
    return;
  }
  // WebKit may drop its own reference once this handler returns. This one keeps the request alive
  // until the idle callback, or the branch for a refused job, has answered it.
  g_object_ref(request);
  // The job takes its own copy of `found`, a local that is gone by the time a worker runs it; the
  // table is the compiled-in one and is used by reference.
  const bool queued = g_host->resource_pool.submit([request, found, &table] {
    std::optional<channel::Bytes> bytes;
    // A read that throws must still lead to an answer, otherwise the page would wait for this
    // resource without end.
    try {
      bytes = table.read(*found.entry);
    } catch (const std::exception&) {
      bytes.reset();  // answered as unavailable
    }
    auto* reply = new ResourceReply{request, found.path, std::move(bytes)};
    // WebKit objects belong to the main thread, while g_idle_add may be called from any thread. So
    // the worker only prepares the bytes, and the answer is given from the main loop.
    g_idle_add(
        [](gpointer data) -> gboolean {
          auto* r = static_cast<ResourceReply*>(data);
          WebKitURISchemeRequest* req = r->request;
          finish_resource(std::move(*r));
          g_object_unref(req);
          delete r;
          return G_SOURCE_REMOVE;
        },
        reply);
  });
  // When the job was not queued, its idle callback will not come, so the request is answered and
  // released here.
  if (!queued) {
    finish_resource({request, found.path, std::nullopt});
    g_object_unref(request);
  }
}

void on_app_request(WebKitURISchemeRequest* request, gpointer) {
  // The caller is C code, through which a C++ exception must not unwind, so it ends here as a
  // failed request.
  try {
    serve_resource(request);
  } catch (const std::exception& e) {
    log_line(std::string("resource request failed: ") + e.what());
    finish_resource({request, "", std::nullopt});
  }
}

// ---- ipc:// commands ----

void finish_reply(WebKitURISchemeRequest* request, channel::RawReply&& reply) {
  finish_with_bytes(request, reply.status, reply.content_type, std::move(reply.body),
                    {"Access-Control-Allow-Origin", channel::page_origin()});
}

// An answer on its way to the main thread. It carries one reference on the request, which
// finish_late_reply releases.
struct LateReply {
  WebKitURISchemeRequest* request;
  channel::RawReply reply;
};

// Takes over the LateReply: answers, drops the request reference, then frees the struct.
// G_SOURCE_REMOVE is what keeps the main loop from calling it again with the freed pointer.
gboolean finish_late_reply(gpointer data) {
  auto* late = static_cast<LateReply*>(data);
  finish_reply(late->request, std::move(late->reply));
  g_object_unref(late->request);
  delete late;
  return G_SOURCE_REMOVE;
}

// Copies what route needs out of the WebKit request, on the main thread, so later steps work on
// plain strings. Absent parts get values that route turns down: no method counts as GET (405), and
// no page address stays empty (403).
channel::RequestHead unpack_head(WebKitURISchemeRequest* request) {
  channel::RequestHead head;
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  head.method = method ? method : "GET";
  head.uri = webkit_uri_scheme_request_get_uri(request);
  if (SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request)) {
    soup_message_headers_foreach(
        headers,
        [](const char* name, const char* value, gpointer data) {
          std::string key = name;
          // route and parse_input look up "origin" and "content-type" in lower case. If a name
          // comes twice, the later value replaces the earlier one.
          for (auto& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
          (*static_cast<channel::Headers*>(data))[key] = value;
        },
        &head.headers);
  }
  if (WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request)) {
    if (const char* uri = webkit_web_view_get_uri(view)) head.page_uri = uri;
  }
  return head;
}

// Replies from any thread: the request is finished on the main thread, then released.
void reply_later(WebKitURISchemeRequest* request, channel::RawReply&& reply) {
  g_idle_add(finish_late_reply, new LateReply{request, std::move(reply)});
}

// Goes out as a 400 with an error text, like a failed command, so the page's invoke call rejects
// with this message.
channel::RawReply busy(const std::string& name) {
  return channel::encode(
      channel::Result::fail("the host is busy: too many " + name + " calls are waiting"));
}

// Turns an exception into an error Result, so a throwing command still gets its reply and nothing
// unwinds into the main loop's C code or a worker. bad_alloc comes first because it is itself a
// std::exception and the next handler would take it.
channel::Result run_safely(const channel::Command& command, const channel::Input& input) {
  try {
    return command.run(input);
  } catch (const std::bad_alloc&) {
    return channel::Result::fail("not enough memory for this request");
  } catch (const std::exception& e) {
    return channel::Result::fail(std::string("internal error: ") + e.what());
  } catch (...) {
    return channel::Result::fail("internal error");
  }
}

// Lane::kMain has no pool: dispatch handles it before asking. The default case therefore serves
// kShort.
WorkerPool& lane_pool(channel::Lane lane) {
  switch (lane) {
    case channel::Lane::kTask:
      return g_host->task_pool;
    case channel::Lane::kBlocking:
      return g_host->blocking_pool;
    default:
      return g_host->short_pool;
  }
}

// A kMain call waiting for the main loop, including the request reference that its callback
// releases.
struct MainJob {
  WebKitURISchemeRequest* request;
  const channel::Command* command;
  channel::Input input;
};

// Runs a parsed command in its lane; called on an intake thread, owns one request reference.
void dispatch(WebKitURISchemeRequest* request, const std::string& name,
              const channel::Command* command, channel::Input&& input) {
  if (command->lane == channel::Lane::kMain) {
    g_idle_add(
        [](gpointer data) -> gboolean {
          // The unique_ptr frees the job even if something below throws. The command runs inside
          // this callback and holds up the window meanwhile, so the main lane suits quick calls.
          std::unique_ptr<MainJob> job(static_cast<MainJob*>(data));
          finish_reply(job->request, channel::encode(run_safely(*job->command, job->input)));
          g_object_unref(job->request);
          return G_SOURCE_REMOVE;
        },
        new MainJob{request, command, std::move(input)});
    return;
  }
  // Shared ownership makes the job cheap to copy: copying it copies a pointer, not a body that may
  // reach 512 MiB.
  auto shared = std::make_shared<channel::Input>(std::move(input));
  const bool queued = lane_pool(command->lane).submit([request, command, shared] {
    reply_later(request, channel::encode(run_safely(*command, *shared)));
  });
  // The request reference has one owner at a time. A queued job passes it to reply_later; if the
  // lane took no job, the busy answer passes it on instead. This runs off the main thread, so even
  // the busy answer goes through the main loop.
  if (!queued) reply_later(request, busy(name));
}

void receive_command(WebKitURISchemeRequest* request) {
  // Origin, method and command are checked before any of the body is read.
  channel::RequestHead head = unpack_head(request);
  // `routed.command` points into the host's table, so it stays valid for the jobs that run after
  // this function has returned.
  channel::Routed routed = channel::route(head, g_host->commands);
  if (routed.refusal) {
    finish_reply(request, std::move(*routed.refusal));
    return;
  }
  // The returned stream belongs to the caller and may be null when there is no body; read_body
  // takes null as an empty one.
  GInputStream* body = webkit_uri_scheme_request_get_http_body(request);
  // This reference travels with the request: from the intake job to dispatch or straight to
  // reply_later, and finally to the main-loop callback that answers. Each path out of the job must
  // hand it on exactly once.
  g_object_ref(request);
  const bool queued =
      g_host->intake_pool.submit([request, body, headers = std::move(head.headers),
                                  name = routed.name, command = routed.command]() mutable {
        try {
          channel::BodyRead read = channel::read_body(body, name, command->max_body);
          if (body) g_object_unref(body);
          // Cleared after the release so that the handler below doesn't release it a second time
          // when parsing or dispatching throws.
          body = nullptr;
          if (read.refusal) return reply_later(request, std::move(*read.refusal));
          channel::Parsed parsed = channel::parse_input(std::move(headers), std::move(read.bytes));
          if (parsed.refusal) return reply_later(request, std::move(*parsed.refusal));
          dispatch(request, name, command, std::move(parsed.input));
        } catch (const std::exception& e) {
          if (body) g_object_unref(body);
          reply_later(request, channel::encode(channel::Result::fail(
                                   std::string("could not read the request: ") + e.what())));
        }
      });
  // No job took over, so the stream and the request reference are released here. This is still the
  // main thread, so the answer can be given directly.
  if (!queued) {
    if (body) g_object_unref(body);
    finish_reply(request, busy(routed.name));
    g_object_unref(request);
  }
}

void on_ipc_request(WebKitURISchemeRequest* request, gpointer) {
  try {
    receive_command(request);
  } catch (const std::exception& e) {
    log_line(std::string("command request failed: ") + e.what());
    finish_reply(request, channel::encode(channel::Result::fail("internal error")));
  }
}

// ---- platform operations ----

channel::Result restart(const channel::Input&) {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return channel::Result::fail(ec.message());
  const std::string program = self.string();
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  GError* error = nullptr;
  if (!g_spawn_async(nullptr, argv, nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, &error)) {
    std::string text = error->message;
    g_error_free(error);
    return channel::Result::fail(text);
  }
  // Closing waits for a later turn of the main loop. This command runs in a main-loop callback
  // that sends its reply after the command returns; destroying the window here would take the page
  // away before the answer.
  g_idle_add(
      [](gpointer) -> gboolean {
        if (g_host->window) gtk_widget_destroy(g_host->window);
        return G_SOURCE_REMOVE;
      },
      nullptr);
  return channel::Result::json(nullptr);
}

// Fills the command table. The handlers keep a reference to the host and look up `files` and
// `converter` when called, so they can be registered while both pointers are still null. Both must
// be set before the main loop starts delivering requests.
void register_commands(Host& host) {
  using channel::Lane;
  auto& t = host.commands;
  // File content arrives as a raw body, so this command and save_file get the 512 MiB limit; the
  // others keep the 1 MiB default for named arguments.
  t.add(
      "convert_to_pdf", Lane::kBlocking,
      [&host](const channel::Input& in) { return host.converter->convert_to_pdf(in); },
      channel::kFileBodyLimit);
  t.add(
      "save_file", Lane::kTask,
      [&host](const channel::Input& in) { return host.files->save_file(in); },
      channel::kFileBodyLimit);
  // The file manager is asked off the main thread so that a slow one never freezes the window.
  t.add("reveal_saved", Lane::kShort,
        [&host](const channel::Input& in) { return host.files->reveal_saved(in); });
  t.add("detect_converter", Lane::kShort,
        [&host](const channel::Input&) { return host.converter->detect_converter(); });
  t.add("open_url", Lane::kMain,
        [](const channel::Input& in) { return open_url(in, gio_opener()); });
  t.add("restart", Lane::kMain, restart);
}

// ---- application context, built on a thread with a large stack ----

struct ContextJob {
  AppContext* context;
  std::string error;
};

// Checks the compiled-in resources and publishes the table only if both checks pass. The table
// must be intact before a lookup in it means anything. No lock is needed because make_context
// doesn't touch the job until it has joined this thread.
void* build_context(void* data) {
  auto* job = static_cast<ContextJob*>(data);
  const resources::Table& table = resources::Table::compiled_in();
  if (!table.intact()) {
    job->error = "the compiled-in resource table is damaged";
    return nullptr;
  }
  if (!table.find(job->context->config.entry_page)) {
    job->error = "the compiled-in front end has no index.html";
    return nullptr;
  }
  job->context->table = &table;
  return nullptr;
}

// Builds the context on a helper thread and waits for it, so the pointers to locals in the job
// stay valid for as long as the thread uses them. It ends the process itself on failure: status 1
// if no thread could be created, 101 if the resources were rejected.
AppContext make_context() {
  AppContext context;
  ContextJob job{&context, {}};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 8 * 1024 * 1024);
  pthread_t thread;
  if (pthread_create(&thread, &attr, build_context, &job) != 0) {
    std::fprintf(stderr, "unable to create thread with 8MiB stack\n");
    std::exit(1);
  }
  pthread_attr_destroy(&attr);
  pthread_join(thread, nullptr);
  if (!job.error.empty()) {
    log_line(job.error);
    std::exit(101);
  }
  return context;
}

// ---- window and web view ----

void on_title_changed(WebKitWebView* view, GParamSpec*, gpointer) {
  const char* title = webkit_web_view_get_title(view);
  gtk_window_set_title(GTK_WINDOW(g_host->window),
                       title && *title ? title : g_host->context.config.product_name);
}

void on_after_paint(GdkFrameClock* clock, gpointer) {
  if (g_host->painted || !g_host->load_finished) return;
  g_host->painted = true;
  std::fprintf(stderr, "juxtra: first paint %.0f ms after process start\n",
               ms_since_process_start());
  // Disconnecting matches both function and data, so the null here has to equal the data given in
  // on_load_changed.
  g_signal_handlers_disconnect_by_func(clock, reinterpret_cast<gpointer>(on_after_paint), nullptr);
}

// Does nothing unless startup tracing is on, and reports just the first finished load; later
// navigations are ignored.
void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
  if (event != WEBKIT_LOAD_FINISHED || !g_host->trace_startup || g_host->load_finished) return;
  g_host->load_finished = true;
  std::fprintf(stderr, "juxtra: load finished %.0f ms after process start\n",
               ms_since_process_start());
  // A widget has no frame clock before it is realized, hence the check. The requested redraw makes
  // sure a frame follows: a page that is already fully drawn might not paint again by itself, and
  // "after-paint" would not come.
  if (GdkFrameClock* clock = gtk_widget_get_frame_clock(GTK_WIDGET(view))) {
    g_signal_connect(clock, "after-paint", G_CALLBACK(on_after_paint), nullptr);
    gtk_widget_queue_draw(GTK_WIDGET(view));
  }
}

// An automation session asks for a view to drive. It gets the window's existing one, which
// make_view created with the automation property set, instead of a new view.
WebKitWebView* on_automation_create_view(WebKitAutomationSession*, gpointer) {
  return g_host->view;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, g_host->context.config.product_name);
  webkit_application_info_set_version(info, 1, 0, 0);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_view), nullptr);
}

void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer) {
  log_line(reason == WEBKIT_WEB_PROCESS_CRASHED ? "the web process crashed"
                                                : "the web process ended");
}

// The main frame stays on the app's own pages; anything else goes to the system browser when
// the link rule allows it, or nowhere.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer) {
  // This test must come before the cast below: a response decision is not a navigation decision.
  // FALSE leaves responses to WebKit's default handling.
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  try {
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    const std::string target = uri ? uri : "";
    const bool new_window = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION;
    const NavigationVerdict verdict = judge_navigation(target, channel::page_origin(), new_window);
    if (verdict == NavigationVerdict::kAllow) {
      webkit_policy_decision_use(decision);
      return TRUE;
    }
    // The navigation is dropped before the outside opener is tried, so a failed opener still
    // leaves the window on its current page and is only logged.
    webkit_policy_decision_ignore(decision);
    if (verdict == NavigationVerdict::kOpenOutside) {
      if (std::string err = gio_opener().open_default(target); !err.empty()) {
        log_line("could not open " + target + ": " + err);
      }
    }
  } catch (const std::exception& e) {
    log_line(std::string("navigation refused: ") + e.what());
    webkit_policy_decision_ignore(decision);
  }
  // TRUE tells WebKit that the decision has been made here; it would otherwise go on to its
  // default handling.
  return TRUE;
}

// Sent when a script closes the page. Destroying the window leads to its "destroy" handler, which
// ends the main loop.
void on_view_close(WebKitWebView*, gpointer) {
  if (g_host->window) gtk_widget_destroy(g_host->window);
}

WebKitWebContext* make_web_context(bool automation) {
  const std::string id = g_host->context.config.identifier;
  const std::string data = std::string(g_get_user_data_dir()) + "/" + id + "/webview";
  const std::string cache = std::string(g_get_user_cache_dir()) + "/" + id + "/webview";
  WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
      "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
  // The context holds its own reference to the manager.
  g_object_unref(manager);

  webkit_web_context_register_uri_scheme(context, "app", on_app_request, nullptr, nullptr);
  webkit_web_context_register_uri_scheme(context, "ipc", on_ipc_request, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  // Marked secure, the two schemes don't count as mixed or insecure content. The ipc scheme also
  // needs CORS, because the page fetches it from another origin.
  webkit_security_manager_register_uri_scheme_as_secure(security, "app");
  webkit_security_manager_register_uri_scheme_as_secure(security, "ipc");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "ipc");

  if (automation) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), nullptr);
  }
  return context;
}

WebKitWebView* make_view(WebKitWebContext* context, bool automation) {
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  // The host object exists only on the app's own pages.
  const std::string app_pages = channel::page_origin() + "/*";
  const gchar* const allow[] = {app_pages.c_str(), nullptr};
  for (const char* source : {kHostScript, kLinkScript}) {
    WebKitUserScript* script =
        webkit_user_script_new(source, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
  }
  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_enable_write_console_messages_to_stdout(
      settings, g_getenv("JUXTRA_CONSOLE") != nullptr);
  // The context, content manager and automation flag can be set only at construction, so they are
  // passed here and not through setters afterwards.
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                            "user-content-manager", content, "settings", settings,
                                            "is-controlled-by-automation", automation, nullptr));
  g_object_unref(content);
  g_object_unref(settings);
  return view;
}

void create_window(Host& host, bool automation) {
  const AppConfig& config = host.context.config;
  host.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_widget_set_name(host.window, "main");
  gtk_window_set_role(GTK_WINDOW(host.window), "main");
  gtk_window_set_title(GTK_WINDOW(host.window), config.product_name);
  gtk_window_set_default_size(GTK_WINDOW(host.window), config.width, config.height);
  GdkGeometry hints{};
  hints.min_width = config.min_width;
  hints.min_height = config.min_height;
  gtk_window_set_geometry_hints(GTK_WINDOW(host.window), nullptr, &hints, GDK_HINT_MIN_SIZE);
  // Every way of closing ends here: the user, the page, a restart or a signal. Clearing the
  // pointer first lets the other handlers see that the window is gone and not destroy it twice.
  g_signal_connect(host.window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer) {
                     g_host->window = nullptr;
                     gtk_main_quit();
                   }),
                   nullptr);

  WebKitWebContext* context = make_web_context(automation);
  host.view = make_view(context, automation);
  // The view keeps the context alive from here on.
  g_object_unref(context);
  // Signals are connected before the load below, so the very first navigation is already judged,
  // timed and reflected in the title.
  g_signal_connect(host.view, "notify::title", G_CALLBACK(on_title_changed), nullptr);
  g_signal_connect(host.view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
  g_signal_connect(host.view, "close", G_CALLBACK(on_view_close), nullptr);
  g_signal_connect(host.view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  g_signal_connect(host.view, "web-process-terminated", G_CALLBACK(on_web_process_terminated),
                   nullptr);
  gtk_container_add(GTK_CONTAINER(host.window), GTK_WIDGET(host.view));
#ifdef JUXTRA_DEV_URL
  webkit_web_view_load_uri(host.view, JUXTRA_DEV_URL);
#else
  // The empty path is answered with the entry page, and the router sees "/".
  webkit_web_view_load_uri(host.view, "app://localhost/");
#endif
  gtk_widget_show_all(host.window);
}

// GLib calls this from the main loop, not from the signal handler itself, so GTK functions may be
// used. Destroying the window quits the loop through its "destroy" handler; without a window the
// loop is quit directly. Keeping the source installed means a repeated signal also comes here.
gboolean on_quit_signal(gpointer) {
  if (g_host->window) {
    gtk_widget_destroy(g_host->window);
  } else {
    gtk_main_quit();
  }
  return G_SOURCE_CONTINUE;
}

}  // namespace

int run(int argc, char** argv) {
  static Host host;
  g_host = &host;
  host.trace_startup = g_getenv("JUXTRA_TRACE_STARTUP") != nullptr;

  // Platform parts and state first, then the commands, then the context.
  register_commands(host);
  host.context = make_context();

  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "juxtra: failed to start the event loop: cannot open the display\n");
    return 1;
  }
  // Set before the window exists, because GTK 3 on Wayland takes the window's application id from
  // the program name.
  g_set_prgname(host.context.config.identifier);
  g_set_application_name(host.context.config.product_name);

  const bool automation = g_getenv("WEBKIT_INSPECTOR_SERVER") != nullptr;
  create_window(host, automation);
  // The order matters: the dialog needs the window as its parent, and the file service keeps
  // working with the dialog. All of this happens before gtk_main, so no command finds a null
  // service.
  host.dialog = std::make_unique<files::GtkSaveDialog>(GTK_WINDOW(host.window));
  host.files = std::make_unique<files::FileService>(files::FileEnv::from_system(), *host.dialog,
                                                    host.revealer, host.saved);
  host.converter = std::make_unique<convert::ConvertService>(convert::ConvertEnv{
      g_get_user_data_dir(), std::chrono::seconds(90), convert::detect_converters});
  // Copies of documents left by a host that ended without cleaning up.
  host.short_pool.submit([root = host.converter->work_root()] {
    if (const size_t n = convert::remove_stale_work_folders(root)) {
      log_line("removed " + std::to_string(n) + " stale conversion folders");
    }
  });

  for (int sig : {SIGINT, SIGTERM, SIGHUP}) g_unix_signal_add(sig, on_quit_signal, nullptr);
  gtk_main();

  // No converter outlives the host; worker threads may still be blocked, so leave without
  // running destructors under them.
  convert::kill_running_converters();
  convert::remove_live_work_folders();
  // _exit skips the flushing of stdio buffers, so pending output is written out first.
  std::fflush(nullptr);
  _exit(0);
}

}  // namespace juxtra

int main(int argc, char** argv) { return juxtra::run(argc, argv); }
