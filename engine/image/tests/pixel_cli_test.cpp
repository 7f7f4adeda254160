// Runs `juxtra-engine pixel` on generated PNG and JPEG files.
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "codec/image_files.h"
#include "pixel_case_picture.h"

namespace jx::image {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// What one run of the command left behind. The status is -1 when the shell did not exit normally,
// which no expected exit code matches.
struct CliRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Wraps a string in single quotes for the shell. A quote inside closes the string, adds an escaped
// quote and opens it again, so it's becomes 'it'\''s'; everything else passes through literally.
std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Reads in binary so that bytes arrive unchanged. A file that cannot be opened gives an empty
// string.
std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives each test a scratch directory for its pictures and for the captured output, and removes it
// afterwards. Tests write their inputs with writePng or writeJpeg, then pass the quoted paths to
// run.
class PixelCli : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name together keep test processes running at the same time out
    // of each other's directories.
    dir_ = fs::temp_directory_path() /
           ("jx-pixel-cli-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path path(const std::string& name) const { return dir_ / name; }

  fs::path writePng(const std::string& name, const Picture& p) const {
    const fs::path file = path(name);
    // The writer returns an error text, empty on success. EXPECT is used because ASSERT needs a
    // function returning void, so a failed write is reported here and the path is still returned.
    EXPECT_EQ(writePngFile(file.string(), p.view()), "");
    return file;
  }

  // Encodes through libjpeg into memory, then writes the bytes out. The standard error manager
  // installed here ends the whole process on a fatal error, so no return codes are checked.
  fs::path writeJpeg(const std::string& name, const Picture& p) const {
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer libjpeg allocates one itself and enlarges it as needed. It belongs to the
    // caller, and jpeg_destroy_compress does not release it.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = p.width;
    info.image_height = p.height;
    info.input_components = 4;
    // This libjpeg-turbo input format takes the picture's four-byte pixels as they are; JPEG has
    // no alpha, so that byte is dropped.
    info.in_color_space = JCS_EXT_RGBA;
    // The defaults depend on the input colour space, so it must be set before this call. They also
    // set a quality, so the wanted one has to follow.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
      // The API takes a non-const row pointer although the compressor only reads from it.
      JSAMPROW row = const_cast<JSAMPROW>(&p.rgba[info.next_scanline * p.width * 4]);
      jpeg_write_scanlines(&info, &row, 1);
    }
    // Flushes the last bytes and stores the final address and length in buffer and size, so
    // neither may be used earlier.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    const fs::path file = path(name);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // command reads it.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<char*>(buffer), size);
    std::free(buffer);
    return file;
  }

  // `shell` runs first in the same shell (e.g. a ulimit).
  CliRun run(const std::string& args, const std::string& shell = "") const {
    // Both names are fixed, so a second run in the same test overwrites them; that is why the
    // contents are copied into the result.
    const fs::path out = path("stdout.txt"), err = path("stderr.txt");
    // The arguments go into the shell command unchanged, so callers must quote each path and JSON
    // text themselves.
    const std::string command = shell + quote(JX_ENGINE_EXE) + " pixel " + args + " >" +
                                quote(out.string()) + " 2>" + quote(err.string());
    CliRun r;
    const int raw = std::system(command.c_str());
    // std::system returns a wait status, not an exit code: an exit code of 2 has to be extracted
    // with WEXITSTATUS before it can be compared.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
  }

  fs::path dir_;
};

TEST_F(PixelCli, PrintsTheFiguresAndAreasOfTwoPngFiles) {
  const Picture original = testing::filled(40, 20, {0, 0, 0});
  Picture modified = original;
  // The block is 8 x 4 = 32 of 800 pixels, which is 4 percent. It starts at (4, 4) and lines up
  // with cells of 4 pixels, so the area box matches it exactly. The area ends at 12 and 8, while
  // the inclusive diffBounds end at 11 and 7.
  testing::paintRect(modified, 4, 4, 8, 4, {255, 255, 255});
  const fs::path a = writePng("a.png", original), b = writePng("b.png", modified);
  const CliRun r = run(quote(a.string()) + " " + quote(b.string()));
  ASSERT_EQ(r.status, 0) << r.err;
  const json answer = json::parse(r.out);
  EXPECT_EQ(answer, json::parse(R"({
    "misMatchPercentage": 4, "isSameDimensions": true,
    "dimensionDifference": {"width": 0, "height": 0},
    "diffBounds": {"left": 4, "top": 4, "right": 11, "bottom": 7},
    "areas": [{"box": {"left": 4, "top": 4, "right": 12, "bottom": 8}, "pixels": 32, "changed": 1.0}]
  })"));
}

// With resize off the canvas is 12 x 10. The two columns the original lacks count as 20 changed
// pixels, and the painted corner adds one more.
TEST_F(PixelCli, AppliesOptionsAndWritesTheDifferenceImage) {
  const Picture original = testing::filled(10, 10, {255, 255, 255});
  Picture modified = testing::filled(12, 10, {255, 255, 255});
  testing::paintRect(modified, 0, 0, 1, 1, {0, 0, 0});
  const fs::path a = writePng("a.png", original), b = writePng("b.png", modified);
  const fs::path diff = path("diff.png");
  const CliRun r = run(
      quote(a.string()) + " " + quote(b.string()) +
      R"( --options '{"resize": false, "diffType": "flat", "highlightColor": "#00ff00"}' --out )" +
      quote(diff.string()));
  ASSERT_EQ(r.status, 0) << r.err;
  const json answer = json::parse(r.out);
  EXPECT_EQ(answer["misMatchPercentage"], 17.5);  // 21 of 120
  EXPECT_EQ(answer["isSameDimensions"], false);
  // The difference is original minus modified, so a wider modified picture gives a negative width.
  EXPECT_EQ(answer["dimensionDifference"], json::parse(R"({"width": -2, "height": 0})"));
  const Outcome<Picture> written = readImageFile(diff.string());
  ASSERT_TRUE(written.ok()) << written.error;
  EXPECT_EQ(written.value.width, 12);
  EXPECT_EQ(written.value.height, 10);
  const std::uint8_t* p = testing::pixelAt(written.value, 0, 0);
  EXPECT_EQ(json::array({p[0], p[1], p[2], p[3]}), json::array({0, 255, 0, 255}));
  p = testing::pixelAt(written.value, 5, 5);
  // An unchanged pixel keeps its colour but is painted with half its alpha: 255 / 2 rounded up is
  // 128.
  EXPECT_EQ(json::array({p[0], p[1], p[2], p[3]}), json::array({255, 255, 255, 128}));
}

TEST_F(PixelCli, ReadsJpegFiles) {
  const Picture original = testing::filled(32, 16, {200, 200, 200});
  Picture modified = original;
  testing::paintRect(modified, 8, 0, 8, 8, {20, 20, 20});
  const fs::path a = writeJpeg("a.jpg", original), b = writeJpeg("b.jpeg", modified);
  const CliRun r = run(quote(a.string()) + " " + quote(b.string()));
  ASSERT_EQ(r.status, 0) << r.err;
  const json answer = json::parse(r.out);
  // JPEG blurs the block's edge a little; the block itself is 64 of 512 pixels.
  EXPECT_GE(answer["misMatchPercentage"].get<double>(), 12.5);
  // The upper bound leaves room for 102 changed pixels, so up to 38 pixels around the block may
  // differ through compression.
  EXPECT_LE(answer["misMatchPercentage"].get<double>(), 20.0);
  ASSERT_EQ(answer["areas"].size(), 1u);
}

TEST_F(PixelCli, BadInputExitsWithTwoAndOneLine) {
  const fs::path good = writePng("good.png", testing::filled(4, 4, {1, 2, 3}));
  std::ofstream(path("text.png")) << "not a picture";
  // The correct PNG signature gets this file past the check of the file type, so the decoder has
  // to report the damage, and its message must name the file.
  std::ofstream(path("broken.png")) << std::string("\x89PNG\r\n\x1a\n", 8) << "truncated";
  const std::string g = quote(good.string());
  struct Case {
    const char* name;
    std::string args;
    const char* needle;
  };
  const Case cases[] = {
      {"missing file", g + " " + quote(path("nope.png").string()), "cannot open"},
      {"not an image", g + " " + quote(path("text.png").string()), "not a PNG or JPEG"},
      {"broken png", quote(path("broken.png").string()) + " " + g, "broken.png"},
      {"bad json", g + " " + g + " --options '{oops'", "not valid JSON"},
      {"unknown option", g + " " + g + R"( --options '{"colour": 1}')", "unknown option"},
      {"bad value", g + " " + g + R"( --options '{"sensitivity": "extreme"}')", "sensitivity"},
      {"one file", g, "usage"},
      {"no option value", g + " " + g + " --out", "--out needs a value"},
      {"unwritable output", g + " " + g + " --out " + quote(path("no/such/dir.png").string()),
       "cannot write"},
  };
  // Each failure must keep standard output empty, so a caller reading JSON never gets a partial
  // answer, and must print exactly one line on standard error.
  for (const Case& c : cases) {
    const CliRun r = run(c.args);
    EXPECT_EQ(r.status, 2) << c.name;
    EXPECT_EQ(r.out, "") << c.name;
    EXPECT_NE(r.err.find(c.needle), std::string::npos) << c.name << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name << ": " << r.err;
  }
}

TEST_F(PixelCli, HostileInputIsRefusedWithOneLine) {
  const fs::path good = writePng("good.png", testing::filled(4, 4, {1, 2, 3}));
  // 16384 x 1 against 1 x 16384: a 16384 x 16384 canvas with resize off.
  const fs::path wide = writePng("wide.png", testing::filled(16384, 1, {255, 255, 255}));
  const fs::path tall = writePng("tall.png", testing::filled(1, 16384, {0, 0, 0}));
  const std::string corpus = JX_DECODE_CORPUS;
  const std::string g = quote(good.string());
  // 200 nested arrays exceed the parser's limit of 64 levels, while the text itself is only 400
  // characters.
  const std::string deep = std::string(200, '[') + std::string(200, ']');
  struct Case {
    const char* name;
    std::string args;
    const char* needle;
  };
  // These inputs are small on disk or on the command line but ask for a large number, depth or
  // picture. The needles about memory also check that the message names the flag that sets the
  // limit; a limit of 0.1 MB is printed as 1 MB, not as 0.
  const Case cases[] = {
      {"number out of range", g + " " + g + R"( --options '{"transparency": 1e999}')",
       "number overflow"},
      {"deep nesting", g + " " + g + " --options '{\"ignoreRegions\": " + deep + "}'",
       "nested deeper than 64 levels"},
      {"bad memory limit", g + " " + g + " --max-memory lots", "--max-memory"},
      {"bad memory option", g + " " + g + R"( --options '{"maxMemoryBytes": -1}')",
       "maxMemoryBytes"},
      {"tiny file claiming 30000 x 30000", quote(corpus + "/huge_claim_progressive.jpg") + " " + g,
       "picture too large"},
      {"progressive file beyond the decoder's memory",
       g + " " + quote(corpus + "/huge_claim_colour_progressive.jpg"), "picture too large"},
      {"strips on one canvas",
       quote(wide.string()) + " " + quote(tall.string()) + R"( --options '{"resize": false}')",
       "MB, the limit is 1024 MB; --max-memory MB sets the limit"},
      {"pictures beyond a lower limit",
       quote(wide.string()) + " " + quote(tall.string()) + " --max-memory 0.1",
       "the limit is 1 MB; --max-memory MB sets the limit"},
  };
  for (const Case& c : cases) {
    const CliRun r = run(c.args);
    EXPECT_EQ(r.status, 2) << c.name;
    EXPECT_EQ(r.out, "") << c.name;
    EXPECT_NE(r.err.find(c.needle), std::string::npos) << c.name << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name << ": " << r.err;
  }
}

TEST_F(PixelCli, ResizedStripsCompareInLittleMemory) {
  // Drawing the tall strip at the wide one's size once kept every source row
  // at full width (1 GB for these 8192-pixel strips).
  const fs::path wide = writePng("wide.png", testing::filled(8192, 1, {255, 255, 255}));
  const fs::path tall = writePng("tall.png", testing::filled(1, 8192, {0, 0, 0}));
  // The limit is in units of 1024 bytes, so 600000 is about 586 MB of address space: enough for
  // the run, but too little for a 1 GB buffer. The engine inherits it from the shell that starts
  // it.
  const CliRun r = run(quote(wide.string()) + " " + quote(tall.string()), "ulimit -v 600000; ");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(json::parse(r.out)["misMatchPercentage"], 100);
}

}  // namespace
}  // namespace jx::image
