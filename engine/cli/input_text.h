#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace jx::cli {

// Frees the bytes of an input (allocateBlock's memory).
struct ReleaseInput {
  void operator()(char* bytes) const;
};

// All bytes of an input, with spare room after them for readers that look
// ahead in blocks (simdjson's padding), zero-filled. Read-only.
struct InputText {
  std::unique_ptr<char[], ReleaseInput> data;
  std::size_t size = 0;
  std::size_t capacity = 0;

  std::string_view view() const { return {data.get(), size}; }
};

// Reads all of `file`: a regular file at once at its size (a large one not
// yet read from in two halves side by side), anything else (a pipe) in
// growing blocks. False on a read error.
bool readAll(std::FILE* file, InputText& out);

// The same for the file at `path`; false with `error` set when it cannot be read.
bool readFile(const char* path, InputText& out, std::string& error);

// `bytes` copied into an input of their own, padded as above.
InputText copyInput(std::string_view bytes);

}  // namespace jx::cli
