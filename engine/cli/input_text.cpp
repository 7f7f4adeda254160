#include "input_text.h"

#include <simdjson.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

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

}  // namespace

void ReleaseInput::operator()(char* bytes) const { std::free(bytes); }

bool readAll(std::FILE* file, InputText& out) {
  out.size = 0;
  struct stat info {};
  // A regular file is read into a buffer of its size; the loop below then
  // only confirms the end (or catches a file that grew). Large files are
  // copied rather than mapped: the copy lands on huge pages, which the
  // readers then walk several times faster than the file's own 4 KB pages.
  std::size_t room = 1 << 20;
  if (fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
    room = static_cast<std::size_t>(info.st_size) + 1;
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
