/*
 * Builds a reproducible pair of documents for benchmarks and turns it into JSON or plain text.
 * Words drawn from one generator fill equal pages, a copy of those pages is altered, and both
 * versions are then laid out as positioned tokens. Because original words, replacements and the
 * inserted page share that generator, adding, removing or reordering a draw changes everything
 * generated after it.
 */
#include "generated_documents.h"

#include <charconv>
#include <cstdint>
#include <vector>

namespace jx::bench {
namespace {

using jx::document::WordToken;

constexpr int kLinesPerPage = 50;
constexpr int kWordsPerLine = 10;

// xorshift64*: the same sequence on every platform.
struct Random {
  // Must not be zero: shifts and xors of zero stay zero, so each draw would be zero.
  uint64_t state = 0x9E3779B97F4A7C15ull;
  uint64_t next() {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return state * 2685821657736338717ull;
  }
  uint32_t below(uint32_t n) { return static_cast<uint32_t>(next() % n); }
};

// Writes n in base 16, lowest digit first, one syllable per digit: 16 gives "ka" then "lo". The
// do-while lets 0 still yield "ka".
std::string syllables(uint32_t n) {
  static const char* parts[] = {"ka", "lo",  "mi", "ten", "ra",  "so", "vel", "di",
                                "an", "per", "us", "co",  "tra", "ne", "bi",  "fu"};
  std::string word;
  do {
    word += parts[n % 16];
    n /= 16;
  } while (n > 0);
  return word;
}

std::string randomWord(Random& rng) {
  // Half the words from a small common set, half from a large vocabulary.
  return rng.below(2) == 0 ? syllables(rng.below(120)) : syllables(120 + rng.below(40000));
}

void layOut(std::vector<WordToken>& tokens, int page, const std::vector<std::string>& words) {
  for (size_t i = 0; i < words.size(); ++i) {
    const int line = static_cast<int>(i) / kWordsPerLine;
    const int column = static_cast<int>(i) % kWordsPerLine;
    tokens.push_back(
        WordToken{page, words[i], 0.08 + column * 0.085, 0.06 + line * 0.017, 0.07, 0.013, false});
  }
}

// Writes the shortest digits that read back as the same double, whatever the locale. The buffer
// gets no terminating zero, hence the append up to r.ptr.
void appendNumber(std::string& out, double v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

void appendTokens(std::string& out, const std::vector<WordToken>& tokens) {
  out += '[';
  for (size_t i = 0; i < tokens.size(); ++i) {
    const WordToken& t = tokens[i];
    if (i) out += ',';
    // The text goes in unescaped, which holds because generated words contain only lower-case
    // letters.
    out += "{\"page\":" + std::to_string(t.page) + ",\"text\":\"" + t.text + "\",\"x\":";
    appendNumber(out, t.x);
    out += ",\"y\":";
    appendNumber(out, t.y);
    out += ",\"w\":";
    appendNumber(out, t.w);
    out += ",\"h\":";
    appendNumber(out, t.h);
    out += '}';
  }
  out += ']';
}

}  // namespace

jx::document::CompareRequest generatedPair(int pages) {
  Random rng;
  const int perPage = kLinesPerPage * kWordsPerLine;
  std::vector<std::vector<std::string>> original(static_cast<size_t>(pages));
  for (auto& page : original) {
    for (int i = 0; i < perPage; ++i) page.push_back(randomWord(rng));
  }
  std::vector<std::vector<std::string>> modified = original;
  for (auto& page : modified) {
    for (auto& word : page) {
      // No syllable starts with "x", so a replacement can't equal any original word.
      if (rng.below(100) == 0) word = "x" + randomWord(rng);
    }
  }
  std::vector<std::string> inserted;
  for (int i = 0; i < perPage; ++i) inserted.push_back("n" + randomWord(rng));
  // With 200 pages the new one goes in at index 100 and becomes page 101; later pages move up by
  // one number.
  modified.insert(modified.begin() + pages / 2, inserted);

  jx::document::CompareRequest request;
  for (size_t p = 0; p < original.size(); ++p) {
    layOut(request.original, static_cast<int>(p) + 1, original[p]);
  }
  for (size_t p = 0; p < modified.size(); ++p) {
    layOut(request.modified, static_cast<int>(p) + 1, modified[p]);
  }
  request.originalPages = static_cast<int32_t>(original.size());
  request.modifiedPages = static_cast<int32_t>(modified.size());
  return request;
}

std::string requestJson(const jx::document::CompareRequest& request) {
  std::string out = "{\"original\":";
  appendTokens(out, request.original);
  out += ",\"modified\":";
  appendTokens(out, request.modified);
  out += ",\"pageCounts\":{\"original\":" + std::to_string(request.originalPages) +
         ",\"modified\":" + std::to_string(request.modifiedPages) +
         "},\"rich\":{\"moved\":false,\"lists\":false,\"formatting\":false,\"images\":false}}";
  return out;
}

std::string plainText(const std::vector<WordToken>& tokens) {
  std::string out;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (i > 0) {
      // The page is tested first, since y alone can't tell a new page from a new line. Comparing y
      // exactly works because layOut computes the same value for a whole line.
      if (tokens[i].page != tokens[i - 1].page)
        out += "\n\f";
      else if (tokens[i].y != tokens[i - 1].y)
        out += '\n';
      else
        out += ' ';
    }
    out += tokens[i].text;
  }
  out += '\n';
  return out;
}

}  // namespace jx::bench
