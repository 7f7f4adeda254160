#include <cmath>
#include <limits>
#include <new>
#include <string_view>

#include "json_scan.h"
#include "key_ids.h"
#include "word_request.h"

// A direct reader for the usual request, {"a": [strings], "b": [strings]} and
// nothing else: each key is found, hashed and numbered straight from the
// input, in one pass. The lookups run a few keys behind the scan, so that the
// slot a lookup needs is already on its way into the cache.

namespace jx::cli {
namespace {

using json_scan::skipSpace;

class Scanner {
 public:
  Scanner(const InputText& text, KeyIds& ids)
      : p_(text.data.get()), end_(text.data.get() + text.size), ids_(ids), unescaped_(text.size) {}

  // Reads `text` (a literal without escapes) after optional space.
  bool expect(std::string_view text) {
    p_ = skipSpace(p_, end_);
    if (static_cast<std::size_t>(end_ - p_) < text.size() ||
        std::string_view(p_, text.size()) != text) {
      return false;
    }
    p_ += text.size();
    return true;
  }

  bool atEnd() { return skipSpace(p_, end_) == end_; }

  // An array of strings, numbered into `out`.
  bool readKeys(std::vector<std::int32_t>& out) {
    if (!expect("[")) return false;
    // Each key takes at least three bytes ("",): room for as many as the
    // rest of the input could hold, in pages touched only as they fill.
    try {
      out.reserve(static_cast<std::size_t>(end_ - p_) / 3);
    } catch (const std::bad_alloc&) {
      // Grown as it goes instead.
    }
    p_ = skipSpace(p_, end_);
    if (p_ < end_ && *p_ == ']') return ++p_, true;
    pending_ = 0;
    for (;;) {
      if (p_ == end_ || *p_ != '"') return false;
      __builtin_prefetch(p_ + 1024);  // the input a few dozen keys on
      std::string_view key;
      bool padded = true;
      if (!readString(key, padded)) return false;
      queue(padded ? KeyIds::probePadded(key) : KeyIds::probe(key), out);
      // The usual separator is a bare comma.
      if (*p_ != ',') p_ = skipSpace(p_, end_);
      if (p_ == end_) return false;
      if (*p_ == ']') break;
      if (*p_ != ',') return false;
      p_ = skipSpace(p_ + 1, end_);
    }
    ++p_;
    for (unsigned i = 0; i < pending_; ++i) out.push_back(ids_.id(ring_[(next_ + i) % kAhead]));
    pending_ = 0;
    return out.size() <= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
  }

 private:
  static constexpr unsigned kAhead = 16;

  void queue(const KeyIds::Probe& probe, std::vector<std::int32_t>& out) {
    ids_.prefetch(probe);
    const unsigned slot = (next_ + pending_) % kAhead;
    if (pending_ == kAhead) {
      out.push_back(ids_.id(ring_[next_]));
      next_ = (next_ + 1) % kAhead;
    } else {
      ++pending_;
    }
    ring_[slot] = probe;
  }

  // A string whose opening quote is at p_. `padded` tells whether the key
  // lies in the padded input.
  bool readString(std::string_view& key, bool& padded) {
    const char* next = json_scan::readString(p_, end_, unescaped_, key, padded);
    if (next == nullptr) return false;
    p_ = next;
    return true;
  }

  const char* p_;
  const char* end_;
  KeyIds& ids_;
  json_scan::Unescaped unescaped_;
  KeyIds::Probe ring_[kAhead];
  unsigned next_ = 0;
  unsigned pending_ = 0;
};

}  // namespace

bool scanWordRequest(const InputText& text, WordRequest& out) {
  // A text's vocabulary grows about with the square root of its length
  // (Heaps' law): the table starts near its final size.
  KeyIds ids(static_cast<std::size_t>(8 * std::sqrt(static_cast<double>(text.size))));
  Scanner scan(text, ids);
  out.a.clear();
  out.b.clear();
  if (!scan.expect("{") || !scan.expect("\"a\"") || !scan.expect(":") || !scan.readKeys(out.a) ||
      !scan.expect(",") || !scan.expect("\"b\"") || !scan.expect(":") || !scan.readKeys(out.b) ||
      !scan.expect("}") || !scan.atEnd()) {
    return false;
  }
  out.keyCount = ids.size();
  return true;
}

}  // namespace jx::cli
