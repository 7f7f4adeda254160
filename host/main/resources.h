#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace juxtra::resources {

// One compiled-in file: `offset`/`size` locate its brotli stream in the blob.
struct Entry {
  const char* path;
  uint32_t offset;
  uint32_t size;
  uint32_t raw_size;
};

// The compiled-in table, generated at build time.
extern const Entry kEntries[];
extern const size_t kEntryCount;

// A read-only view of a resource table (the compiled-in one, or one built by tests).
class Table {
 public:
  Table(const Entry* entries, size_t count, const uint8_t* blob, size_t blob_size);
  static const Table& compiled_in();

  const Entry* find(std::string_view path) const;
  // Decompressed bytes of an entry, or nullopt when its stream is damaged.
  std::optional<std::vector<uint8_t>> read(const Entry& entry) const;
  size_t size() const { return count_; }
  // Every entry's stream lies inside the blob.
  bool intact() const;
  const Entry& at(size_t i) const { return entries_[i]; }

 private:
  const Entry* entries_;
  size_t count_;
  const uint8_t* blob_;
  size_t blob_size_;
};

struct Resolved {
  const Entry* entry = nullptr;
  std::string path;  // the table key that answered
};

// Maps a request path to a table entry: the path itself, then path + ".html",
// then path + "/index.html", then "index.html". `log` receives one line per fallback.
Resolved resolve(const Table& table, std::string_view request_path,
                 const std::function<void(const std::string&)>& log);

// Turns the path of an app:// URI ("/excel/?x=1") into a table key ("excel").
std::string request_key(std::string_view uri_path);

std::string content_type(std::string_view path);

// The content security policy sent with every resource.
const std::string& content_security_policy();

}  // namespace juxtra::resources
