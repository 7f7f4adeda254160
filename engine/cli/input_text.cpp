#include "input_text.h"

#include <simdjson.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>

#include "huge_pages.h"

namespace jx::cli {
namespace {

void grow(InputText& text, std::size_t room) {
  const std::size_t capacity = text.size + room + simdjson::SIMDJSON_PADDING;
  std::unique_ptr<char[], ReleaseInput> bigger(static_cast<char*>(allocateBlock(capacity)));
  if (text.size > 0) std::memcpy(bigger.get(), text.data.get(), text.size);
  text.data = std::move(bigger);
  text.capacity = capacity;
}

// Reads `n` bytes of `fd` from `offset` into `to`; false on an error or an
// end before them.
bool readAt(int fd, char* to, std::size_t n, std::size_t offset) {
  while (n > 0) {
    const ssize_t got = pread(fd, to, n, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    to += got;
    offset += static_cast<std::size_t>(got);
    n -= static_cast<std::size_t>(got);
  }
  return true;
}

// Reads the first `size` bytes of `fd` into `to`, the later half on a second
// thread: copying a large file takes a core's time. False when that cannot
// be done (the caller then reads in order).
bool readInHalves(int fd, char* to, std::size_t size) {
  const std::size_t half = size / 2;
  bool laterRead = false;
  try {
    std::jthread later([&] { laterRead = readAt(fd, to + half, size - half, half); });
    if (!readAt(fd, to, half, 0)) return false;
  } catch (const std::system_error&) {
    return false;  // no thread to be had
  }
  return laterRead;
}

// Files from this size on are read on two threads.
constexpr std::size_t kHalvesFrom = 8 << 20;

bool readFrom(std::FILE* file, InputText& out, bool inHalves) {
  out.size = 0;
  struct stat info {};
  // A regular file is read into a buffer of its size; the loop below then
  // only confirms the end (or catches a file that grew). Large files are
  // copied rather than mapped: the copy lands on huge pages, which the
  // readers then walk several times faster than the file's own 4 KB pages.
  std::size_t room = 1 << 20;
  const int fd = fileno(file);
  const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
  if (regular) room = static_cast<std::size_t>(info.st_size) + 1;
  grow(out, room);
  // In halves only from the start, with nothing of the file taken yet.
  if (regular && inHalves && room - 1 >= kHalvesFrom && std::ftell(file) == 0 &&
      lseek(fd, 0, SEEK_CUR) == 0 && readInHalves(fd, out.data.get(), room - 1) &&
      std::fseek(file, static_cast<long>(room - 1), SEEK_SET) == 0) {
    out.size = room - 1;
  }
  for (;;) {
    const std::size_t free = out.capacity - simdjson::SIMDJSON_PADDING - out.size;
    const std::size_t got = std::fread(out.data.get() + out.size, 1, free, file);
    out.size += got;
    if (got < free) break;
    grow(out, out.size);  // doubles
  }
  std::memset(out.data.get() + out.size, 0, simdjson::SIMDJSON_PADDING);
  return std::ferror(file) == 0;
}

}  // namespace

void ReleaseInput::operator()(char* bytes) const { std::free(bytes); }

bool readAll(std::FILE* file, InputText& out) { return readFrom(file, out, true); }

bool readFile(const char* path, InputText& out, std::string& error) {
  std::FILE* file = std::fopen(path, "rb");
  if (!file) {
    error = std::string("cannot open ") + path + ": " + std::strerror(errno);
    return false;
  }
  // The files of a request are read side by side already.
  const bool ok = readFrom(file, out, false);
  std::fclose(file);
  if (!ok) error = std::string("cannot read ") + path;
  return ok;
}

InputText copyInput(std::string_view bytes) {
  InputText text;
  text.capacity = bytes.size() + simdjson::SIMDJSON_PADDING;
  text.data.reset(static_cast<char*>(allocateBlock(text.capacity)));
  if (!bytes.empty()) std::memcpy(text.data.get(), bytes.data(), bytes.size());
  std::memset(text.data.get() + bytes.size(), 0, simdjson::SIMDJSON_PADDING);
  text.size = bytes.size();
  return text;
}

}  // namespace jx::cli
