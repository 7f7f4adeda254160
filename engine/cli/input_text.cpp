#include "input_text.h"

#include <signal.h>
#include <simdjson.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace jx::cli {
namespace {

// Files from this size on are mapped rather than copied.
constexpr std::size_t kMapFrom = 1 << 20;

void grow(InputText& text, std::size_t room) {
  const std::size_t capacity = text.size + room + simdjson::SIMDJSON_PADDING;
  std::unique_ptr<char[], ReleaseInput> bigger(new char[capacity]);
  if (text.size > 0) std::memcpy(bigger.get(), text.data.get(), text.size);
  text.data = std::move(bigger);
  text.capacity = capacity;
}

// A mapped file that shrinks while it is read cannot be read to its end:
// the process stops with a message instead of a crash.
void onShrunkInput(int) {
  static const char message[] = "juxtra-engine: the input file was shortened while being read\n";
  (void)!write(STDERR_FILENO, message, sizeof message - 1);
  _exit(2);
}

// Maps `size` bytes of the file `fd` from its start, followed by zeros: the
// file's last page is zero past its end and anonymous pages follow.
bool mapFile(int fd, std::size_t size, InputText& out) {
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t total = (size + simdjson::SIMDJSON_PADDING + page - 1) / page * page;
  void* area = mmap(nullptr, total, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (area == MAP_FAILED) return false;
  if (mmap(area, size, PROT_READ, MAP_PRIVATE | MAP_FIXED | MAP_POPULATE, fd, 0) == MAP_FAILED) {
    munmap(area, total);
    return false;
  }
  struct sigaction action {};
  action.sa_handler = onShrunkInput;
  sigaction(SIGBUS, &action, nullptr);
  out.data = std::unique_ptr<char[], ReleaseInput>(static_cast<char*>(area), ReleaseInput{total});
  out.size = size;
  out.capacity = total;
  return true;
}

}  // namespace

void ReleaseInput::operator()(char* bytes) const {
  if (mappedBytes > 0) {
    munmap(bytes, mappedBytes);
  } else {
    delete[] bytes;
  }
}

bool readAll(std::FILE* file, InputText& out) {
  out.size = 0;
  struct stat info {};
  // A regular file is read into a buffer of its size; the loop below then
  // only confirms the end (or catches a file that grew).
  std::size_t room = 1 << 20;
  const int fd = fileno(file);
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
    room = static_cast<std::size_t>(info.st_size) + 1;
    // Mapped only when the file is read from its start and nothing is buffered yet.
    if (room > kMapFrom && lseek(fd, 0, SEEK_CUR) == 0 && std::ftell(file) == 0 &&
        mapFile(fd, room - 1, out)) {
      return true;
    }
  }
  grow(out, room);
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

bool readFile(const char* path, InputText& out, std::string& error) {
  std::FILE* file = std::fopen(path, "rb");
  if (!file) {
    error = std::string("cannot open ") + path + ": " + std::strerror(errno);
    return false;
  }
  const bool ok = readAll(file, out);
  std::fclose(file);
  if (!ok) error = std::string("cannot read ") + path;
  return ok;
}

}  // namespace jx::cli
