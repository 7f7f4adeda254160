/*
 * Answers requests for the app's pages from a table of brotli-compressed files held in memory.
 * request_key turns an address path into a key, resolve finds the entry for it or a fallback, and
 * Table::read unpacks that entry's bytes. content_type works from a path's extension, so it should
 * be given the path that resolve answered with, not the one requested. The table only points at
 * its entries and blob, which must outlive it.
 */
#include "main/resources.h"

#include <brotli/decode.h>

#include <algorithm>
#include <cstring>

namespace juxtra::resources {

Table::Table(const Entry* entries, size_t count, const uint8_t* blob, size_t blob_size)
    : entries_(entries), count_(count), blob_(blob), blob_size_(blob_size) {}

const Entry* Table::find(std::string_view path) const {
  // Entries are sorted by path (the generator sorts them).
  const Entry* end = entries_ + count_;
  // The binary search compares bytes, so the entries must be sorted the same way: "Z" comes before
  // "a". In a table sorted otherwise, existing paths could be missed.
  const Entry* it = std::lower_bound(entries_, end, path, [](const Entry& e, std::string_view p) {
    return std::string_view(e.path) < p;
  });
  // lower_bound gives the first path not less than the key, which may be a different one, so
  // equality is checked too.
  if (it != end && std::string_view(it->path) == path) return it;
  return nullptr;
}

bool Table::intact() const {
  for (size_t i = 0; i < count_; ++i) {
    // Widening before the addition avoids a 32-bit wrap where size_t has 64 bits: offset
    // 4294967290 plus size 10 gives 4294967300, not 4.
    if (static_cast<size_t>(entries_[i].offset) + entries_[i].size > blob_size_) return false;
  }
  return true;
}

std::optional<std::vector<uint8_t>> Table::read(const Entry& entry) const {
  // Checked on every read, because nothing makes a caller run intact() first.
  if (static_cast<size_t>(entry.offset) + entry.size > blob_size_) return std::nullopt;
  std::vector<uint8_t> out(entry.raw_size);
  size_t out_size = out.size();
  // An empty file is a valid result, distinct from nullopt, and its stream is not decoded.
  if (entry.raw_size == 0) return out;
  // out_size goes in as the room available and comes back as the bytes written. A stream that
  // unpacks to fewer bytes than raw_size is refused as well, so a caller gets the full length or
  // nothing.
  if (BrotliDecoderDecompress(entry.size, blob_ + entry.offset, &out_size, out.data()) !=
          BROTLI_DECODER_RESULT_SUCCESS ||
      out_size != entry.raw_size) {
    return std::nullopt;
  }
  return out;
}

std::string request_key(std::string_view uri_path) {
  // The query is cut off before decoding, so an encoded "%3F" stays in the path as a question
  // mark. When neither mark is present, find_first_of gives npos and substr keeps the whole path.
  std::string_view p = uri_path.substr(0, uri_path.find_first_of("?#"));
  std::string decoded;
  decoded.reserve(p.size());
  for (size_t i = 0; i < p.size(); ++i) {
    auto hex = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    // A percent sign without two hex digits after it is kept as it stands. "%2e" has values 2 and
    // 14, so 2 * 16 + 14 = 46, which is a dot.
    if (p[i] == '%' && i + 2 < p.size() && hex(p[i + 1]) >= 0 && hex(p[i + 2]) >= 0) {
      decoded += static_cast<char>(hex(p[i + 1]) * 16 + hex(p[i + 2]));
      i += 2;
    } else {
      decoded += p[i];
    }
  }
  // Slashes are trimmed after decoding, so encoded ones at the ends go too. Inner slashes stay:
  // "/a/b/" gives "a/b", while "/" gives an empty key, which resolve maps to index.html.
  size_t first = decoded.find_first_not_of('/');
  if (first == std::string::npos) return "";
  size_t last = decoded.find_last_not_of('/');
  return decoded.substr(first, last - first + 1);
}

Resolved resolve(const Table& table, std::string_view request_path,
                 const std::function<void(const std::string&)>& log) {
  const std::string key(request_path);
  if (key.empty()) return {table.find("index.html"), "index.html"};
  if (const Entry* e = table.find(key)) return {e, key};
  // For "excel" these are "excel.html" and then "excel/index.html"; the order decides which wins
  // when both exist.
  const std::string candidates[] = {key + ".html", key + "/index.html"};
  for (const auto& c : candidates) {
    log("resource " + key + " not found, trying " + c);
    if (const Entry* e = table.find(c)) return {e, c};
  }
  log("resource " + key + " not found, falling back to index.html");
  // The entry is null when the table has no index.html, so callers must test it even after the
  // fallback.
  return {table.find("index.html"), "index.html"};
}

std::string content_type(std::string_view path) {
  struct Kind {
    const char* ext;
    const char* type;
  };
  static const Kind kKinds[] = {
      {"html", "text/html; charset=utf-8"},
      {"htm", "text/html; charset=utf-8"},
      {"js", "text/javascript; charset=utf-8"},
      {"mjs", "text/javascript; charset=utf-8"},
      {"cjs", "text/javascript; charset=utf-8"},
      {"css", "text/css; charset=utf-8"},
      {"json", "application/json"},
      {"webmanifest", "application/manifest+json"},
      {"map", "application/json"},
      {"wasm", "application/wasm"},
      {"svg", "image/svg+xml"},
      {"png", "image/png"},
      {"jpg", "image/jpeg"},
      {"jpeg", "image/jpeg"},
      {"gif", "image/gif"},
      {"webp", "image/webp"},
      {"avif", "image/avif"},
      {"bmp", "image/bmp"},
      {"ico", "image/x-icon"},
      {"tif", "image/tiff"},
      {"tiff", "image/tiff"},
      {"woff", "font/woff"},
      {"woff2", "font/woff2"},
      {"ttf", "font/ttf"},
      {"otf", "font/otf"},
      {"pdf", "application/pdf"},
      {"txt", "text/plain; charset=utf-8"},
      {"md", "text/markdown; charset=utf-8"},
      {"csv", "text/csv; charset=utf-8"},
      {"xml", "application/xml"},
      {"yaml", "text/yaml; charset=utf-8"},
      {"yml", "text/yaml; charset=utf-8"},
      {"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
      {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
      {"pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
      {"ods", "application/vnd.oasis.opendocument.spreadsheet"},
      {"odt", "application/vnd.oasis.opendocument.text"},
  };
  const size_t slash = path.rfind('/');
  // Only the last path segment is searched for a dot, so "v1.2/readme" has no extension rather
  // than "2/readme".
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return "application/octet-stream";
  std::string ext(name.substr(dot + 1));
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  for (const auto& k : kKinds) {
    if (ext == k.ext) return k.type;
  }
  // Compressed language data (".gz") and everything else travel as plain bytes.
  return "application/octet-stream";
}

#ifndef JUXTRA_API_ORIGIN
// This has to be a string literal, because it is joined to the neighbouring literals in the policy
// at compile time.
#define JUXTRA_API_ORIGIN "http://127.0.0.1:8787"
#endif

const std::string& content_security_policy() {
  // The view may reach the host's command scheme and our API server, nothing else.
  static const std::string csp =
      "base-uri 'self'; "
      "connect-src 'self' ipc: http://ipc.localhost blob: data: " JUXTRA_API_ORIGIN
      "; "
      "default-src 'self'; "
      "font-src 'self' data:; "
      "form-action 'self'; "
      "frame-src 'none'; "
      "img-src 'self' data: blob: https://*.googleusercontent.com; "
      "media-src 'self' blob:; "
      "object-src 'none'; "
      "script-src 'self' 'wasm-unsafe-eval'; "
      "style-src 'self' 'unsafe-inline'; "
      "worker-src 'self' blob:";
  return csp;
}

}  // namespace juxtra::resources
