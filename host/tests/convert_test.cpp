/*
 * Drives the document-to-PDF conversion service with throwaway shell scripts, and finally with an
 * installed LibreOffice when one is detected. A test writes a script into its temporary folder,
 * wraps it with libre_office(), hands the list to a ConvertService and compares the returned bytes
 * or the error text. The scripts get the real argument order, so they write their result to
 * $8/input.pdf and find their input under $9. After a conversion the tests usually check that the
 * work root is empty, which is how a leaked work folder shows up. The LibreOffice tests skip
 * themselves when detection finds no converter.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <future>
#include <regex>
#include <thread>

#include "convert/converter.h"
#include "convert/runner.h"
#include "tests/ooxml.h"
#include "tests/test_util.h"

namespace juxtra::convert {
namespace {

using juxtra::testing::slurp;
using juxtra::testing::spit;
using juxtra::testing::TempDir;
namespace fs = std::filesystem;

// The name goes into the header exactly as given, so the service percent-decodes it: a test can
// pass "a%zz.docx" to provoke a decoding error.
channel::Input document(const std::string& name, const std::string& bytes) {
  channel::Input in;
  in.body = channel::Bytes(bytes.begin(), bytes.end());
  in.headers["x-file-name"] = name;
  return in;
}

// std::get throws when the result holds something other than bytes, so callers assert ok() first.
std::string text_of(const channel::Result& r) {
  const auto& b = std::get<channel::Bytes>(r.value);
  return std::string(b.begin(), b.end());
}

// A folder that does not exist counts as empty, because a rejected request never creates the work
// root. The error_code overloads keep a failed lookup from throwing in the middle of a test.
bool folder_empty(const std::string& dir) {
  std::error_code ec;
  return !fs::exists(dir, ec) || fs::is_empty(dir, ec);
}

// Stand-in converters are shell scripts that receive LibreOffice's nine arguments.
class StandIn : public ::testing::Test {
 protected:
  // Writes an executable script under bin/ in the temporary folder and returns its path. Reusing a
  // name replaces the earlier script, which FailureMessages does for each of its cases. Without
  // the chmod the start would fail with "Permission denied".
  std::string script(const std::string& name, const std::string& body) {
    const std::string path = dir / ("bin/" + name);
    spit(path, "#!/bin/sh\n" + body + "\n");
    chmod(path.c_str(), 0755);
    return path;
  }
  // Builds a service whose detection step returns the given list and counts its calls. The
  // callback copies the list but keeps a pointer to the fixture, so the service must not outlive
  // the test. The blank in "data dir" makes each script test run with a path that needs quoting
  // and URL escaping.
  ConvertService service(std::vector<Converter> list,
                         std::chrono::milliseconds limit = std::chrono::seconds(90)) {
    return ConvertService(ConvertEnv{dir / "data dir", limit, [list, this] {
                                       ++detections;
                                       return list;
                                     }});
  }
  // Spelled out here instead of being asked from the service, so the tests pin the folder layout
  // below the data folder.
  std::string work_root() { return dir / "data dir/org.juxtra.app/convert"; }

  TempDir dir;
  // Atomic because detection may run on any of the threads a test starts.
  std::atomic<int> detections{0};
};

TEST(ConverterArgs, ProfileUrlAndTheNineArguments) {
  // Blanks become %20. For a drive path the backslashes turn into slashes and a third slash is put
  // before the letter, since "C:" would otherwise sit where a file URL has its host.
  EXPECT_EQ(profile_url("/home/a b/x y/lo-profile"), "file:///home/a%20b/x%20y/lo-profile");
  EXPECT_EQ(profile_url("C:\\Users\\a b\\lo-profile"), "file:///C:/Users/a%20b/lo-profile");
  // The order is part of the contract with the scripts: counted from 1, the eighth argument is the
  // output folder and the ninth the input file.
  const std::vector<std::string> expected = {"-env:UserInstallation=file:///w/lo-profile",
                                             "--headless",
                                             "--norestore",
                                             "--nolockcheck",
                                             "--convert-to",
                                             "pdf",
                                             "--outdir",
                                             "/w/out",
                                             "/w/input.docx"};
  EXPECT_EQ(libre_office_args("/w/lo-profile", "/w/out", "/w/input.docx"), expected);
}

TEST_F(StandIn, SucceedsWithTheProducedPdfAndRemovesTheWorkFolder) {
  // The log lies outside the work folder, which is already deleted when the test reads it.
  const std::string log = dir / "args.txt";
  const std::string prog = script(
      "lo", "printf '%s\\n' \"$@\" > '" + log + "'\nprintf '%%PDF-stand-in' > \"$8/input.pdf\"");
  auto s = service({libre_office(prog)});
  // The upper-case extension must be accepted, and the copy is still named input.docx, as the
  // check of args[8] shows.
  auto r = s.convert_to_pdf(document("Report.DOCX", "docx bytes"));
  ASSERT_TRUE(r.ok()) << *r.error;
  EXPECT_EQ(text_of(r), "%PDF-stand-in");

  std::vector<std::string> args;
  std::istringstream lines(slurp(log));
  for (std::string l; std::getline(lines, l);) args.push_back(l);
  ASSERT_EQ(args.size(), 9u);
  // The inner replace puts a backslash before each regex character and blank in the path, so
  // "org.juxtra.app" becomes "org\.juxtra\.app" and matches literally. What follows is the folder
  // name: this process's id and two more numbers, joined by dashes.
  const std::regex work(
      std::regex_replace(work_root(), std::regex(R"([.^$|()\[\]{}*+?\\ ])"), R"(\$&)") + "/" +
      std::to_string(getpid()) + "-[0-9]+-[0-9]+");
  const std::string folder = fs::path(args[8]).parent_path().string();
  EXPECT_TRUE(std::regex_match(folder, work)) << folder;
  // Only the profile argument is a URL, so the blank is %20 here but stays a plain blank in the
  // two path arguments below.
  EXPECT_EQ(args[0], "-env:UserInstallation=file://" +
                         std::regex_replace(folder, std::regex(" "), "%20") + "/lo-profile");
  EXPECT_EQ(args[7], folder + "/out");
  EXPECT_EQ(args[8], folder + "/input.docx");
  EXPECT_TRUE(folder_empty(work_root()));
}

TEST_F(StandIn, FailureMessages) {
  struct Case {
    const char* label;
    std::string body;
    std::string error;
  };
  // 500 characters against a limit of 400. The limit covers the program's output alone, so the
  // "LibreOffice failed" prefix comes on top of it.
  const std::string long_line(500, 'e');
  // The message depends on how the program ended. A non-zero exit or a signal reports the status,
  // plus the trimmed error output if there is some. A clean exit is judged by the file instead:
  // none means the document could not be opened, while the zero-byte file made by ": >" is
  // reported as an empty PDF.
  const Case cases[] = {
      {"exit with error output", "echo '  disk on fire  ' >&2; exit 3",
       "LibreOffice failed (exit status: 3): disk on fire"},
      {"exit without output", "exit 1", "LibreOffice failed (exit status: 1)"},
      {"error output cut at 400 characters", "echo " + long_line + " >&2; exit 2",
       "LibreOffice failed (exit status: 2): " + std::string(400, 'e')},
      {"killed by a signal", "kill -TERM $$", "LibreOffice failed (signal: 15 (SIGTERM))"},
      {"no pdf", "exit 0", "LibreOffice could not open this file"},
      {"empty pdf", ": > \"$8/input.pdf\"", "LibreOffice produced an empty PDF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto s = service({libre_office(script("lo", c.body))});
    auto r = s.convert_to_pdf(document("a.odt", "x"));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(*r.error, c.error);
    EXPECT_TRUE(folder_empty(work_root()));
  }
}

TEST_F(StandIn, ProgramsThatCannotStartOrAreMisconfigured) {
  // Written with spit alone, so it lacks the execute bit that script() sets.
  const std::string not_exec = dir / "bin/plain";
  spit(not_exec, "#!/bin/sh\n");
  auto s = service(
      {libre_office(dir / "bin/missing"), libre_office(not_exec), libre_office(std::monostate{})});
  auto r = s.convert_to_pdf(document("a.rtf", "x"));
  ASSERT_FALSE(r.ok());
  // When each converter fails, the messages are joined with "; " in list order. The first two
  // carry the system's reason for the failed start; the third has no launch information and so
  // nothing to start.
  EXPECT_EQ(*r.error,
            "LibreOffice could not be started: No such file or directory; "
            "LibreOffice could not be started: Permission denied; "
            "LibreOffice launch misconfigured");
  EXPECT_TRUE(folder_empty(work_root()));
}

TEST_F(StandIn, TriesConvertersInOrderAndStopsAtTheFirstSuccess) {
  // The third script would create this file, so its absence shows that the list was abandoned
  // after the second one succeeded. The first one's "nope" must not surface in the result either.
  const std::string marker = dir / "third-ran";
  auto s = service({libre_office(script("bad", "echo nope >&2; exit 1")),
                    libre_office(script("good", "echo '%PDF-2' > \"$8/input.pdf\"")),
                    libre_office(script("third", "touch '" + marker + "'"))});
  auto r = s.convert_to_pdf(document("deck.pptx", "x"));
  ASSERT_TRUE(r.ok()) << *r.error;
  EXPECT_EQ(text_of(r), "%PDF-2\n");
  EXPECT_FALSE(fs::exists(marker));
}

TEST_F(StandIn, TimeLimitStopsTheWholeProcessGroup) {
  // The script starts a background sleep, records its process id and waits for it. Killing just
  // the shell would leave that sleep running for a minute, so the limit has to reach the whole
  // group.
  const std::string pid_file = dir / "helper.pid";
  auto s = service({libre_office(script("slow", "sleep 60 &\necho $! > '" + pid_file + "'\nwait"))},
                   std::chrono::seconds(1));
  auto r = s.convert_to_pdf(document("a.doc", "x"));
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(*r.error, "LibreOffice took longer than 1 s and was stopped");
  EXPECT_TRUE(folder_empty(work_root()));

  // Polls for up to 50 x 100 ms, about 5 s, because the killed helper disappears at its own pace.
  // An empty stat means its /proc entry is gone. State Z, which follows the program name's closing
  // parenthesis, is a dead process that its new parent has not collected yet, and counts as gone
  // too.
  const pid_t helper = std::stoi(slurp(pid_file));
  bool gone = false;
  for (int i = 0; i < 50 && !gone; ++i) {
    const std::string stat = slurp("/proc/" + std::to_string(helper) + "/stat");
    gone = stat.empty() || stat.find(") Z") != std::string::npos;
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(gone) << "the converter's child process survived";
}

TEST_F(StandIn, RejectsBeforeStartingAnything) {
  const std::string marker = dir / "ran";
  auto s = service({libre_office(script("lo", "touch '" + marker + "'"))});
  struct Case {
    channel::Input input;
    const char* error;
  };
  channel::Input json;
  // The name is valid here, so the body type alone causes the rejection.
  json.body = channel::Json::object();
  json.headers["x-file-name"] = "a.docx";
  // The last extension decides, so "a.docx.exe" is judged as .exe, and a name without a dot gives
  // an empty extension, reported as a lone ".".
  const Case cases[] = {
      {document("notes.txt", "x"), "unsupported file type .txt"},
      {document("README", "x"), "unsupported file type ."},
      {document("a.docx.exe", "x"), "unsupported file type .exe"},
      {json, "expected a raw byte body"},
      {channel::Input{channel::Bytes{}, {}}, "missing x-file-name header"},
      {document("a%zz.docx", "x"), "invalid digit found in string"},
  };
  for (const auto& c : cases) {
    auto r = s.convert_to_pdf(c.input);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(*r.error, c.error);
  }
  EXPECT_FALSE(fs::exists(marker));
  // Stricter than folder_empty, which would also accept a work root that was created and left
  // empty.
  EXPECT_FALSE(fs::exists(work_root()));
}

TEST_F(StandIn, NoConverterForTheType) {
  // An empty list and a list whose sole entry does not handle the extension give the same fixed
  // error text.
  auto none = service({});
  EXPECT_EQ(*none.convert_to_pdf(document("a.docx", "x")).error, "no-converter");
  auto word_only = service({{Kind::kMsWord, "Microsoft Word", {}}});
  EXPECT_EQ(*word_only.convert_to_pdf(document("slides.pptx", "x")).error, "no-converter");
}

TEST_F(StandIn, DetectsOnceAndListsKindAndLabel) {
  auto s = service({{Kind::kMsWord, "Microsoft Word", {}}, libre_office(FlatpakLaunch{})});
  // Four threads ask at once, and the detection count must still end at 1. The expected JSON holds
  // just kind and label, so how a converter is launched does not leak into the answer.
  std::vector<std::future<channel::Result>> calls;
  for (int i = 0; i < 4; ++i)
    calls.push_back(std::async(std::launch::async, [&] { return s.detect_converter(); }));
  for (auto& c : calls) {
    auto r = c.get();
    EXPECT_EQ(std::get<channel::Json>(r.value),
              channel::Json::parse(R"([{"kind":"msWord","label":"Microsoft Word"},
                                      {"kind":"libreOffice","label":"LibreOffice"}])"));
  }
  s.convert_to_pdf(document("a.txt", "x"));
  EXPECT_EQ(detections.load(), 1);
}

TEST_F(StandIn, ConversionsOverlapInSeparateFolders) {
  // Each run waits until both have started, so this only passes when they overlap.
  const std::string started = dir / "started";
  // Each script drops a file named after its own process id here and counts the files until it
  // sees two.
  fs::create_directories(started);
  // The wait gives up after roughly 100 x 0.1 s and exits with 9, so a service that ran
  // conversions one after another would fail the test instead of hanging it. The "PDF" is the
  // script's input path, which lets the test compare the folders used.
  const std::string prog =
      script("lo", "touch '" + started +
                       "'/$$\n"
                       "i=0; while [ $(ls '" +
                       started +
                       "' | wc -l) -lt 2 ]; do\n"
                       "  i=$((i+1)); [ $i -gt 100 ] && exit 9; sleep 0.1; done\n"
                       "echo \"$9\" > \"$8/input.pdf\"");
  auto s = service({libre_office(prog)});
  auto a =
      std::async(std::launch::async, [&] { return s.convert_to_pdf(document("a.docx", "1")); });
  auto b =
      std::async(std::launch::async, [&] { return s.convert_to_pdf(document("b.docx", "2")); });
  auto ra = a.get(), rb = b.get();
  ASSERT_TRUE(ra.ok()) << *ra.error;
  ASSERT_TRUE(rb.ok()) << *rb.error;
  EXPECT_NE(text_of(ra), text_of(rb));  // each ran on its own input path
  EXPECT_TRUE(folder_empty(work_root()));
}

// While a conversion runs, its copy of the document is private to the user; when the host
// exits mid-conversion the folder goes with it.
TEST_F(StandIn, WorkFoldersArePrivateAndRemovedOnExit) {
  const std::string seen = dir / "seen.txt";
  const std::string release = dir / "release";
  // The modes are written to a .tmp file and then renamed, so the polling test never reads a
  // half-written list. The script then holds the conversion open until the release file appears,
  // for about 30 s at most. That bound matters if an assertion fails early, because the future's
  // destructor waits for the conversion to end.
  const std::string prog = script(
      "lo", "stat -c '%a' \"$(dirname \"$9\")\" \"$9\" \"$(dirname \"$(dirname \"$9\")\")\" > '" +
                seen + ".tmp' && mv '" + seen + ".tmp' '" + seen +
                "'\n"
                "i=0; while [ ! -e '" +
                release +
                "' ] && [ $i -lt 300 ]; do i=$((i+1)); sleep 0.1; done\n"
                "exit 3");
  auto s = service({libre_office(prog)});
  auto running = std::async(std::launch::async,
                            [&] { return s.convert_to_pdf(document("a.docx", "secret")); });
  for (int i = 0; i < 300 && !fs::exists(seen); ++i) usleep(100000);
  ASSERT_TRUE(fs::exists(seen));
  EXPECT_EQ(slurp(seen), "700\n600\n700\n");  // work folder, input, convert root
  // Guards the next check: the folder has to exist before its removal proves anything.
  ASSERT_FALSE(folder_empty(work_root()));

  remove_live_work_folders();  // what the host does on its way out
  EXPECT_TRUE(folder_empty(work_root()));
  // Lets the script go on to its exit 3, so the conversion reports failure. Its own cleanup then
  // meets a folder that is already gone and must cope with that.
  spit(release, "");
  EXPECT_FALSE(running.get().ok());
  EXPECT_TRUE(folder_empty(work_root()));
}

TEST_F(StandIn, StaleWorkFoldersOfEndedHostsAreRemoved) {
  // A process that has ended, one that runs another program, and this process.
  pid_t ended = fork();
  // _exit skips the exit handlers and buffers inherited from the test process. The waitpid below
  // then collects the child, since an uncollected one would still occupy its process id.
  if (ended == 0) _exit(0);
  waitpid(ended, nullptr, 0);
  pid_t other = fork();
  if (other == 0) {
    execl("/bin/sleep", "sleep", "30", nullptr);
    _exit(1);
  }
  const std::string root = work_root();
  // Folder names start with the id of the process that made them, and that id decides whether a
  // folder is stale. "notes" does not have this form and has to be left alone.
  const std::string gone = root + "/" + std::to_string(ended) + "-1-0";
  const std::string foreign = root + "/" + std::to_string(other) + "-1-0";
  const std::string mine = root + "/" + std::to_string(getpid()) + "-1-0";
  const std::string unrelated = root + "/notes";
  for (const auto& d : {gone, foreign, mine, unrelated}) spit(d + "/input.docx", "x");
  usleep(200000);  // let the second child reach exec

  // Two are removed: the ended process's folder, and the one whose id belongs to a running sleep.
  // Before exec that child is still a copy of this test program, hence the pause above.
  EXPECT_EQ(remove_stale_work_folders(root), 2u);
  EXPECT_FALSE(fs::exists(gone));
  EXPECT_FALSE(fs::exists(foreign)) << "a reused process id kept another program's folder";
  EXPECT_TRUE(fs::exists(mine));
  EXPECT_TRUE(fs::exists(unrelated));
  kill(other, SIGKILL);
  waitpid(other, nullptr, 0);
  // A root that does not exist is a normal first start and counts as zero removals.
  EXPECT_EQ(remove_stale_work_folders(dir / "missing"), 0u);
}

TEST(Runner, ExitStatusDescriptions) {
  // These are raw wait statuses: the exit code sits in the second byte, so 3 << 8 means exit 3,
  // while a terminating signal sits in the low bits.
  EXPECT_EQ(describe_status(3 << 8), "exit status: 3");
  EXPECT_EQ(describe_status(SIGKILL), "signal: 9 (SIGKILL)");
  // The invalid byte 0xFF becomes U+FFFD, three bytes in UTF-8, and the outer whitespace goes. In
  // the next line the limit counts characters, not bytes: of three two-byte letters two remain,
  // which is four bytes.
  EXPECT_EQ(error_output_excerpt("  \xFF ok \n", 400), "\xEF\xBF\xBD ok");
  EXPECT_EQ(error_output_excerpt("\xC3\xA9\xC3\xA9\xC3\xA9", 2), "\xC3\xA9\xC3\xA9");
}

// ---- the real LibreOffice ----

std::string pdf_text(const TempDir& dir, const channel::Result& r, const std::string& name) {
  const std::string path = dir / name;
  spit(path, text_of(r));
  std::string out;
  // If pdftotext is missing or fails, its message is discarded and the text stays empty, so the
  // caller's search for the phrase fails. Each call within a test needs its own file name, as both
  // PDFs land in the same folder.
  if (FILE* p = popen(("pdftotext '" + path + "' - 2>/dev/null").c_str(), "r")) {
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
  }
  return out;
}

TEST(LibreOffice, ConvertsWordAndPowerPointDocumentsAtTheSameTime) {
  const auto found = detect_converters();
  if (found.empty()) GTEST_SKIP() << "LibreOffice is not installed";
  // LibreOffice comes last, so other converters that were found are tried before it.
  EXPECT_EQ(found.back().kind, Kind::kLibreOffice);
  TempDir dir;
  ConvertService s(
      ConvertEnv{dir / "data with blanks", std::chrono::seconds(90), detect_converters});

  // LibreOffice allows one running instance per user profile, so two overlapping conversions work
  // only because each run has its own lo-profile folder.
  auto docx = std::async(std::launch::async, [&] {
    return s.convert_to_pdf(
        document("Report.DOCX", juxtra::testing::minimal_docx("Walnut contract clause")));
  });
  auto pptx = std::async(std::launch::async, [&] {
    return s.convert_to_pdf(
        document("slides.pptx", juxtra::testing::minimal_pptx("Quartz quarterly slide")));
  });
  auto rd = docx.get(), rp = pptx.get();
  ASSERT_TRUE(rd.ok()) << *rd.error;
  ASSERT_TRUE(rp.ok()) << *rp.error;
  EXPECT_EQ(text_of(rd).substr(0, 5), "%PDF-");
  EXPECT_NE(pdf_text(dir, rd, "d.pdf").find("Walnut contract clause"), std::string::npos);
  EXPECT_NE(pdf_text(dir, rp, "p.pdf").find("Quartz quarterly slide"), std::string::npos);
  EXPECT_TRUE(folder_empty(s.work_root()));
}

TEST(LibreOffice, DamagedDocumentFailsWithLibreOfficesMessage) {
  const auto found = detect_converters();
  if (found.empty()) GTEST_SKIP() << "LibreOffice is not installed";
  TempDir dir;
  ConvertService s(ConvertEnv{dir / "data", std::chrono::seconds(90), detect_converters});
  // The first four bytes are a ZIP entry signature, so the file starts like a real package and
  // then breaks off.
  auto r = s.convert_to_pdf(document("broken.pptx", "PK\x03\x04 not really a zip"));
  ASSERT_FALSE(r.ok());
  // A starts-with test: the rest of the message depends on the installed version.
  EXPECT_EQ(r.error->rfind("LibreOffice", 0), 0u) << *r.error;
  EXPECT_TRUE(folder_empty(s.work_root()));
}

}  // namespace
}  // namespace juxtra::convert
