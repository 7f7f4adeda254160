#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <stop_token>
#include <string_view>
#include <system_error>
#include <thread>

#include "json_scan.h"
#include "key_ids.h"
#include "word_request.h"

// A direct reader for the usual request, {"a": [strings], "b": [strings]} and
// nothing else: each key is found, hashed and numbered straight from the
// input, in one pass. The lookups run a few keys behind the scan, so that the
// slot a lookup needs is already on its way into the cache. In a large
// request "b" is read on a second thread while "a" is read (KeysAhead).

namespace jx::cli {
namespace {

using json_scan::skipSpace;

class Scanner {
 public:
  // Reads from `at` (the text's start by default). Reading keys stops
  // (false) once `stop` is requested.
  Scanner(const InputText& text, KeyIds& ids, const char* at = nullptr, std::stop_token stop = {})
      : stop_(std::move(stop)),
        p_(at != nullptr ? at : text.data.get()),
        end_(text.data.get() + text.size),
        ids_(ids),
        unescaped_(text.size) {}

  const char* at() const { return p_; }
  void moveTo(const char* at) { p_ = at; }
  const char* nextText() { return p_ = skipSpace(p_, end_); }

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
  bool readKeys(KeyIdList& out) {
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
      if (stop_.stop_requested()) return false;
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

  void queue(const KeyIds::Probe& probe, KeyIdList& out) {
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

  std::stop_token stop_;
  const char* p_;
  const char* end_;
  KeyIds& ids_;
  json_scan::Unescaped unescaped_;
  KeyIds::Probe ring_[kAhead];
  unsigned next_ = 0;
  unsigned pending_ = 0;
};

// A text's vocabulary grows about with the square root of its length
// (Heaps' law): a table sized so starts near its final size. The factor
// fits English prose, about 17,000 words in 200,000, sent as two versions.
std::size_t vocabularyOf(std::size_t bytes) {
  return static_cast<std::size_t>(12 * std::sqrt(static_cast<double>(bytes)));
}

// The keys of "b", searched for from `from` and read on a thread of their
// own, numbered by a table of their own in their order of first appearance.
class KeysAhead {
 public:
  KeysAhead(const InputText& text, const char* from)
      : thread_([this, &text, from](std::stop_token stop) {
          const char* colon = nullptr;
          nameAt_ = json_scan::findFieldAhead(from, text.data.get() + text.size, "b", colon);
          if (nameAt_ == nullptr) return;
          // A failure here is met again, and told, when "b" is read in order.
          try {
            side_ = std::make_unique<Side>(text, colon + 1, std::move(stop));
            if (side_->scanner.readKeys(side_->keys)) after_ = side_->scanner.at();
          } catch (...) {
          }
        }) {}
  KeysAhead(const KeysAhead&) = delete;
  KeysAhead& operator=(const KeysAhead&) = delete;

  // The keys read ahead, when their name was found at `nameAt`, numbered
  // on from `ids` as reading them in order after "a" would number them.
  bool take(const char* nameAt, KeyIds& ids, KeyIdList& out, const char*& after) {
    if (thread_.joinable()) thread_.join();
    if (nameAt != nameAt_ || after_ == nullptr) return false;
    const KeyIds& own = side_->ids;
    std::vector<std::int32_t> renumbered(static_cast<std::size_t>(own.size()));
    for (std::int32_t k = 0; k < own.size(); ++k) {
      renumbered[static_cast<std::size_t>(k)] = ids.id(own.key(k));
    }
    out = std::move(side_->keys);
    for (std::int32_t& id : out) id = renumbered[static_cast<std::size_t>(id)];
    after = after_;
    return true;
  }

 private:
  // What the thread makes and writes as it reads, on the heap, away from
  // the reading in order: sharing its cache lines would slow both. Its key
  // table is sized for the whole text: "b" alone names nearly all its words.
  struct Side {
    Side(const InputText& text, const char* at, std::stop_token stop)
        : ids(vocabularyOf(text.size)), scanner(text, ids, at, std::move(stop)) {}
    KeyIds ids;
    Scanner scanner;  // holds the unescaped keys that ids names
    KeyIdList keys;
  };

  std::unique_ptr<Side> side_;
  const char* nameAt_ = nullptr;
  const char* after_ = nullptr;
  // Last: starts once the fields above are made, and is stopped (a reading
  // no longer wanted) and joined before they go.
  std::jthread thread_;
};

}  // namespace

bool scanWordRequest(const InputText& text, WordRequest& out, std::size_t aheadFrom) {
  KeyIds ids(vocabularyOf(text.size));
  Scanner scan(text, ids);
  out.a.clear();
  out.b.clear();
  if (!scan.expect("{") || !scan.expect("\"a\"") || !scan.expect(":")) return false;
  std::optional<KeysAhead> ahead;
  if (text.size >= aheadFrom) {
    try {
      ahead.emplace(text, scan.at());
    } catch (const std::system_error&) {
      // No thread to be had: "b" is read in order.
    }
  }
  if (!scan.readKeys(out.a) || !scan.expect(",")) return false;
  const char* nameAt = scan.nextText();
  if (!scan.expect("\"b\"") || !scan.expect(":")) return false;
  const char* after = nullptr;
  if (ahead && ahead->take(nameAt, ids, out.b, after)) {
    scan.moveTo(after);
  } else if (!scan.readKeys(out.b)) {
    return false;
  }
  if (!scan.expect("}") || !scan.atEnd()) return false;
  out.keyCount = ids.size();
  return true;
}

}  // namespace jx::cli
