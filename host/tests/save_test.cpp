/*
 * Tests saving a file from the request to the disk, together with the preferences and the list of
 * saved paths behind it. The SaveFlow fixture gives FileService a temporary folder tree, a dialog
 * with a preset answer and a revealer that records its calls. A save decodes the name from the
 * header, asks the dialog, writes the bytes, stores the chosen folder for next time and registers
 * the path, which is what later allows reveal_saved. The tests then look at the result, the disk
 * and what the fakes recorded.
 */
#include <gtest/gtest.h>

#include "files/prefs.h"
#include "files/save_service.h"
#include "files/saved.h"
#include "tests/test_util.h"

namespace juxtra::files {
namespace {

using juxtra::testing::slurp;
using juxtra::testing::spit;
using juxtra::testing::TempDir;
namespace fs = std::filesystem;

TEST(Prefs, RoundTripsWithTwoSpaceIndentation) {
  TempDir dir;
  // Neither folder in this path exists yet, so write_prefs has to create both.
  const std::string path = dir / "cfg/org.juxtra.app/prefs.json";
  ASSERT_TRUE(write_prefs(path, Prefs{"/home/u/My \"Docs\""}));
  EXPECT_EQ(slurp(path), "{\n  \"last_save_dir\": \"/home/u/My \\\"Docs\\\"\"\n}");
  EXPECT_EQ(read_prefs(path).last_save_dir, "/home/u/My \"Docs\"");
}

TEST(Prefs, UnreadableOrMalformedFilesReadAsEmpty) {
  TempDir dir;
  // A broken preferences file must act like a missing one: no folder is remembered and nothing is
  // thrown.
  const std::pair<const char*, const char*> cases[] = {
      {"truncated", "{\"last_save_dir\": \"/x"},
      {"not an object", "[\"/x\"]"},
      {"wrong type", "{\"last_save_dir\": 5}"},
      {"null", "{\"last_save_dir\": null}"},
      {"empty", ""},
  };
  for (const auto& [label, text] : cases) {
    SCOPED_TRACE(label);
    spit(dir.path() / "prefs.json", text);
    EXPECT_FALSE(read_prefs(dir / "prefs.json").last_save_dir.has_value());
  }
  EXPECT_FALSE(read_prefs(dir / "missing.json").last_save_dir.has_value());
  // Unknown keys are ignored and do not spoil the one that is read.
  spit(dir.path() / "extra.json", R"({"theme": "dark", "last_save_dir": "/srv"})");
  EXPECT_EQ(read_prefs(dir / "extra.json").last_save_dir, "/srv");
}

// Single dots, doubled slashes and a trailing slash make no difference, but letter case does, and
// a relative path never equals an absolute one.
TEST(SavedRegistry, ComparesPathsComponentByComponent) {
  SavedRegistry saved;
  saved.add("/a/./b");
  EXPECT_TRUE(saved.contains("/a/b"));
  EXPECT_TRUE(saved.contains("/a/b/"));
  EXPECT_TRUE(saved.contains("//a//b"));
  EXPECT_FALSE(saved.contains("/a/c/../b"));  // ".." is not resolved
  EXPECT_FALSE(saved.contains("/a/b/c"));
  EXPECT_FALSE(saved.contains("a/b"));
  EXPECT_FALSE(saved.contains("/A/b"));
}

class FakeDialog : public SaveDialog {
 public:
  // With no answer set the dialog counts as cancelled. The request is recorded either way, so a
  // test can inspect it without writing a file.
  std::optional<SaveChoice> ask(const SaveRequest& request) override {
    seen = request;
    ++calls;
    if (!answer) return std::nullopt;
    return SaveChoice{*answer, "file://" + *answer};
  }
  std::optional<std::string> answer;
  SaveRequest seen;
  int calls = 0;
};

class FakeRevealer : public Revealer {
 public:
  std::string reveal(const std::string& path) override {
    revealed.push_back(path);
    return failure;
  }
  std::vector<std::string> revealed;
  // Empty means success; other text comes back to the caller as the error.
  std::string failure;
};

class SaveFlow : public ::testing::Test {
 protected:
  // The folder for prefs_path is not created, so the first successful save has to make it.
  SaveFlow() {
    fs::create_directories(dir.path() / "Documents");
    fs::create_directories(dir.path() / "out");
    env.prefs_path = dir / "config/org.juxtra.app/prefs.json";
    env.documents_dir = dir / "Documents";
    env.home_dir = dir.path().string();
  }
  // Tests that change env do so before calling this. The dialog and revealer stay shared with the
  // fixture, so their answers can still be set afterwards.
  FileService service() { return FileService(env, dialog, revealer, saved); }

  // The name goes into the header as given, so callers pass it percent-encoded; nullopt leaves the
  // header out.
  static channel::Input bytes(std::string body, std::optional<std::string> name) {
    channel::Input in;
    in.body = channel::Bytes(body.begin(), body.end());
    if (name) in.headers["x-file-name"] = *name;
    return in;
  }
  static channel::Input args(channel::Json j) {
    channel::Input in;
    in.body = std::move(j);
    return in;
  }

  TempDir dir;
  FileEnv env;
  FakeDialog dialog;
  FakeRevealer revealer;
  SavedRegistry saved;
};

TEST_F(SaveFlow, WritesTheFileRemembersFolderAndAllowsReveal) {
  // The literal is split after \x9C because a hex escape takes in as many hex digits as follow,
  // and the "b" and "e" of "bersicht" would be read as part of it.
  dialog.answer = dir /
                  "out/Vergleich \xE2\x80\x93 \xC3\x9C"
                  "bersicht.pdf";
  auto s = service();
  auto r = s.save_file(bytes("%PDF-1.7 body", "Vergleich%20%E2%80%93%20%C3%9Cbersicht.pdf"));
  ASSERT_TRUE(r.ok()) << *r.error;
  EXPECT_EQ(std::get<channel::Json>(r.value), *dialog.answer);
  EXPECT_EQ(dialog.seen.suggested_name,
            "Vergleich \xE2\x80\x93 \xC3\x9C"
            "bersicht.pdf");
  // No preferences exist yet, so the dialog starts in the documents folder.
  EXPECT_EQ(dialog.seen.start_dir, dir / "Documents");
  EXPECT_EQ(slurp(*dialog.answer), "%PDF-1.7 body");
  // The folder of the chosen path is remembered, not the folder the dialog started in.
  EXPECT_EQ(read_prefs(env.prefs_path).last_save_dir, dir / "out");

  EXPECT_TRUE(s.reveal_saved(args({{"path", *dialog.answer}})).ok());
  EXPECT_EQ(revealer.revealed, std::vector<std::string>{*dialog.answer});

  // Next time the dialog starts in the folder used last.
  s.save_file(bytes("x", "b.txt"));
  EXPECT_EQ(dialog.seen.start_dir, dir / "out");
}

TEST_F(SaveFlow, RevealRefusesPathsNotSavedInThisRun) {
  // The file exists on disk, which shows that existence alone is not enough for a reveal.
  spit(dir.path() / "out/existing.txt", "x");
  auto s = service();
  for (const std::string& path : {dir / "out/existing.txt", std::string("/etc/passwd")}) {
    auto r = s.reveal_saved(args({{"path", path}}));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(*r.error, "not a file saved by this session");
  }
  // The refusal has to come before the revealer is called.
  EXPECT_TRUE(revealer.revealed.empty());

  dialog.answer = dir / "out/saved.txt";
  ASSERT_TRUE(s.save_file(bytes("x", "saved.txt")).ok());
  revealer.failure = "The name org.freedesktop.FileManager1 was not provided";
  // The extra "./" still matches the saved path, so the call gets as far as the revealer and
  // returns its error text unchanged.
  auto r = s.reveal_saved(args({{"path", dir / "out/./saved.txt"}}));
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(*r.error, revealer.failure);
}

TEST_F(SaveFlow, CancelReturnsNullAndLeavesPrefsUntouched) {
  ASSERT_TRUE(write_prefs(env.prefs_path, Prefs{dir / "out"}));
  const std::string before = slurp(env.prefs_path);
  // The dialog has no answer, so this is a cancel: a successful result that holds JSON null.
  auto r = service().save_file(bytes("data", "report.pdf"));
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(std::get<channel::Json>(r.value).is_null());
  EXPECT_EQ(slurp(env.prefs_path), before);
  EXPECT_EQ(dialog.calls, 1);
}

TEST_F(SaveFlow, DeletedLastFolderFallsBackToDocumentsThenHome) {
  // The folder "gone" is never created. Both saves below are cancelled, so the preference keeps
  // naming it and the second save tests the fallback again.
  ASSERT_TRUE(write_prefs(env.prefs_path, Prefs{dir / "gone"}));
  auto s = service();
  s.save_file(bytes("data", "a.txt"));
  EXPECT_EQ(dialog.seen.start_dir, dir / "Documents");

  // Without a documents folder the home folder is next, which the fixture sets to the temporary
  // root.
  env.documents_dir.reset();
  service().save_file(bytes("data", "a.txt"));
  EXPECT_EQ(dialog.seen.start_dir, dir.path().string());
}

// The label is the extension in upper case and the pattern is in lower case, however the name was
// typed. A name without an extension gets no filter.
TEST_F(SaveFlow, OneFilterFromTheExtension) {
  auto s = service();
  s.save_file(bytes("x", "diff.XLSX"));
  ASSERT_TRUE(dialog.seen.filter.has_value());
  EXPECT_EQ(dialog.seen.filter->label, "XLSX");
  EXPECT_EQ(dialog.seen.filter->extension, "xlsx");

  s.save_file(bytes("x", "Report.Pdf"));
  EXPECT_EQ(dialog.seen.filter->label, "PDF");
  EXPECT_EQ(dialog.seen.filter->extension, "pdf");

  s.save_file(bytes("x", "README"));
  EXPECT_FALSE(dialog.seen.filter.has_value());
}

TEST_F(SaveFlow, ErrorsComeBeforeTheDialog) {
  auto s = service();
  struct Case {
    channel::Input input;
    const char* error;
  };
  // "%zz" fails while the hex digits are decoded; "%C3" decodes to one byte, but that byte only
  // starts a two-byte UTF-8 sequence. The last case has a JSON body and no header, and the header
  // is what gets reported.
  const Case cases[] = {
      {bytes("x", std::nullopt), "missing x-file-name header"},
      {bytes("x", "a%zzb"), "invalid digit found in string"},
      {bytes("x", "%C3"), "incomplete utf-8 byte sequence from index 0"},
      {args({{"name", "a.txt"}}), "missing x-file-name header"},
  };
  for (const auto& c : cases) {
    auto r = s.save_file(c.input);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(*r.error, c.error);
  }
  // With the header present, the wrong kind of body becomes the error.
  auto json = args({{"data", "x"}});
  json.headers["x-file-name"] = "a.txt";
  auto r = s.save_file(json);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(*r.error, "expected a raw byte body");
  EXPECT_EQ(dialog.calls, 0);
}

TEST_F(SaveFlow, WriteFailureNamesThePathAndChangesNothing) {
  ASSERT_TRUE(write_prefs(env.prefs_path, Prefs{dir / "Documents"}));
  const std::string before = slurp(env.prefs_path);
  // The missing folder is not created for the user, so the write fails with the system's message
  // after the path.
  dialog.answer = dir / "no-such-folder/a.txt";
  auto s = service();
  auto r = s.save_file(bytes("x", "a.txt"));
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(*r.error, *dialog.answer + ": No such file or directory");
  EXPECT_EQ(slurp(env.prefs_path), before);
  // A failed write must not register the path as saved.
  EXPECT_FALSE(s.reveal_saved(args({{"path", *dialog.answer}})).ok());
}

TEST_F(SaveFlow, UnwritablePrefsDoNotFailTheSave) {
  env.prefs_path = dir / "out/taken/prefs.json";
  // A regular file stands where the preferences folder is needed, so that folder cannot be
  // created.
  spit(dir.path() / "out/taken", "a file where the folder should be");
  dialog.answer = dir / "out/a.txt";
  auto r = service().save_file(bytes("x", "a.txt"));
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(slurp(dir / "out/a.txt"), "x");
}

TEST_F(SaveFlow, NonLocalChoiceFails) {
  class RemoteDialog : public SaveDialog {
    std::optional<SaveChoice> ask(const SaveRequest&) override {
      // A choice without a local path carries only its URI, which the error then names.
      return SaveChoice{std::nullopt, "sftp://host/a.txt"};
    }
  } remote;
  FileService s(env, remote, revealer, saved);
  auto r = s.save_file(bytes("x", "a.txt"));
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(*r.error, "not a local file: sftp://host/a.txt");
}

}  // namespace
}  // namespace juxtra::files
