/*
 * Flags footnote tokens by combining layout with reference marks. Tokens are gathered into lines,
 * the most common text height serves as the yardstick, and each page's lines are searched for the
 * first label that an earlier line refers to; everything from there to the end of the page is
 * flagged. The only state carried between pages is whether the last block broke off mid-sentence,
 * so pages have to arrive in ascending order.
 */
#include "footnote_set.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "text_forms.h"

namespace jx::document {
namespace {

constexpr std::string_view kSigns[] = {"*", "\xE2\x80\xA0", "\xE2\x80\xA1", "\xC2\xA7", "\xC2\xB6"};

// Length of the run of 1 to 3 footnote signs at the start of `text` (0 if none).
size_t signRun(std::string_view text) {
  // Counts bytes, not signs, because a sign may take several UTF-8 bytes; callers use the result
  // as an offset into the text.
  size_t pos = 0;
  int count = 0;
  while (count < 3) {
    bool found = false;
    for (std::string_view s : kSigns) {
      if (text.substr(pos).starts_with(s)) {
        pos += s.size();
        found = true;
        break;
      }
    }
    if (!found) break;
    ++count;
  }
  return pos;
}

// Length of the core at the start of `text`: 1 to 3 digits, 1 to 3 signs or
// one lower-case letter; 0 when there is none.
size_t coreLength(std::string_view text) {
  size_t digits = 0;
  // Reading up to a fourth digit is what tells "123" from "2024": the first gives 3, the second
  // reaches 4 and is refused.
  while (digits < text.size() && digits < 4 && text[digits] >= '0' && text[digits] <= '9') {
    ++digits;
  }
  if (digits > 0) return digits <= 3 ? digits : 0;
  if (const size_t signs = signRun(text); signs > 0) return signs;
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') return 1;
  return 0;
}

// The core has to fill the whole text, so "12" is a marker but "12." and "ab" are not.
bool isMarkerText(std::string_view text) {
  const size_t n = coreLength(text);
  return n > 0 && n == text.size();
}

bool isNumeric(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool endsSentence(std::string_view text) {
  constexpr std::string_view kEnds[] = {".",
                                        "!",
                                        "?",
                                        ":",
                                        ";",
                                        ")",
                                        "]",
                                        "\"",
                                        "\xE2\x80\x9D",
                                        "\xE2\x80\x99",
                                        "\xC2\xBB",
                                        "\xE3\x80\x82",
                                        "\xEF\xBC\x8E"};
  return std::any_of(std::begin(kEnds), std::end(kEnds),
                     [&](std::string_view e) { return text.ends_with(e); });
}

struct Line {
  int32_t page = 0;
  double top = 0;
  double bottom = 0;
  std::vector<size_t> members;
  double height = 0;  // largest height of non-superscript tokens
};

// Builds lines from neighbouring tokens, then drops those made up wholly of header or footer
// tokens. Gaps are therefore measured between the lines that remain.
std::vector<Line> linesOf(std::span<const WordToken> tokens,
                          std::span<const uint8_t> headerFooter) {
  std::vector<Line> lines;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const WordToken& t = tokens[i];
    if (!lines.empty()) {
      Line& line = lines.back();
      const double overlap = std::min(line.bottom, t.y + t.h) - std::max(line.top, t.y);
      const double smaller = std::min(line.bottom - line.top, t.h);
      // Overlap is judged against the smaller height so that raised marks stay on their line. For
      // a line from 0.500 to 0.520 and a mark from 0.496 to 0.508, the overlap is 0.008 and half
      // the smaller height 0.006, so the mark joins and the top moves to 0.496.
      if (line.page == t.page && overlap >= smaller / 2) {
        line.top = std::min(line.top, t.y);
        line.bottom = std::max(line.bottom, t.y + t.h);
        line.members.push_back(i);
        continue;
      }
    }
    lines.push_back(Line{t.page, t.y, t.y + t.h, {i}, 0});
  }
  std::vector<Line> kept;
  kept.reserve(lines.size());
  for (Line& line : lines) {
    bool allRunning = true;
    bool anyBody = false;
    double bodyMax = 0;
    double allMax = 0;
    for (size_t i : line.members) {
      allRunning = allRunning && i < headerFooter.size() && headerFooter[i];
      allMax = std::max(allMax, tokens[i].h);
      if (!tokens[i].sup) {
        anyBody = true;
        bodyMax = std::max(bodyMax, tokens[i].h);
      }
    }
    if (allRunning) continue;
    // Superscripts count only when the line has nothing else, so a raised mark does not affect the
    // height of its line.
    line.height = anyBody ? bodyMax : allMax;
    kept.push_back(std::move(line));
  }
  return kept;
}

// Finds the footnote block of one page; returns its first line or lines.size().
class PageFootnotes {
 public:
  // Keeps views of the tokens and lines, which must outlive the object. Labels are worked out
  // once, one per line, and share the line indices.
  PageFootnotes(std::span<const WordToken> tokens, std::span<const Line> lines, double body)
      : tokens_(tokens), lines_(lines), body_(body) {
    labels_.reserve(lines.size());
    for (const Line& line : lines) labels_.push_back(labelOf(line));
  }

  size_t blockStart(bool continuesFromPrevious) const {
    const size_t n = lines_.size();
    // First line of the closing run in which no line is taller than 1.02 body heights; a block
    // cannot start above it, so a heading further down rules out earlier lines.
    size_t trailing = n;
    while (trailing > 0 && bodySized(trailing - 1)) --trailing;
    const std::vector<uint8_t> valid = validSequences();
    // Reference marks seen on the lines above (after each line's first token).
    std::unordered_set<std::string_view> marks;
    size_t start = n;
    for (size_t i = 0; i < n; ++i) {
      if (i >= std::max<size_t>(trailing, 1) && !labels_[i].empty() && marks.count(labels_[i]) &&
          !(gap(i) < 0.5 * body_ && !small(i)) && valid[i]) {
        start = i;
        break;
      }
      const auto& members = lines_[i].members;
      // Marks are collected after the line's own test, so a line cannot refer to itself. The first
      // token is skipped because it may be a label.
      for (size_t m = 1; m < members.size(); ++m) {
        const WordToken& t = tokens_[members[m]];
        if (isMarker(t)) marks.insert(t.text);
      }
    }
    if (!continuesFromPrevious) return start;
    if (start == 0) return start;
    // Looks for the rest of the previous page's note just above this page's own block, or at the
    // page end if there is none. The walk climbs through small, closely set lines until one has a
    // wide gap above it.
    size_t e = start - 1;
    while (e > 0 && small(e) && gap(e) < 0.5 * body_) --e;
    // A continuation has no label of its own and needs a line above it to be set off from.
    if (e > 0 && small(e) && gap(e) >= 0.5 * body_ && labels_[e].empty()) return e;
    return start;
  }

 private:
  bool bodySized(size_t i) const { return lines_[i].height <= 1.02 * body_; }
  bool small(size_t i) const { return lines_[i].height <= 0.88 * body_; }
  double gap(size_t i) const { return i == 0 ? 0 : lines_[i].top - lines_[i - 1].bottom; }

  bool isMarker(const WordToken& t) const {
    return t.sup || (t.h <= 0.8 * body_ && isMarkerText(t.text));
  }

  std::string labelOf(const Line& line) const {
    const WordToken& first = tokens_[line.members.front()];
    const std::string core = footnoteLabel(first.text);
    if (core.empty()) return core;
    // An ordinary full-size line may begin with "1" or "a", so the label counts only if the token
    // is a marker itself or the line is small.
    if (!isMarker(first) && line.height > 0.88 * body_) return {};
    return core;
  }

  // For every line: whether the labels from that line to the page end form a
  // valid sequence (no label repeats the one before it; numbers increase).
  std::vector<uint8_t> validSequences() const {
    const size_t n = lines_.size();
    std::vector<uint8_t> valid(n + 1, 1);
    size_t next = n;  // the next labelled line below
    // Runs from the bottom up so each label is compared with the next labelled line, and a fault
    // below spreads to all lines above it. Labels "1", "2", "2" give 0, 0, 1.
    for (size_t k = n; k-- > 0;) {
      if (labels_[k].empty()) {
        valid[k] = valid[k + 1];
        continue;
      }
      bool ok = valid[next];
      if (next < n) {
        const std::string& label = labels_[k];
        const std::string& after = labels_[next];
        if (after == label) ok = false;
        // Labels have at most three digits, so stoi cannot overflow. Mixed kinds such as "*"
        // before "1" are not compared by size.
        if (isNumeric(label) && isNumeric(after) && std::stoi(after) <= std::stoi(label))
          ok = false;
      }
      valid[k] = ok;
      next = k;
    }
    return valid;
  }

  std::span<const WordToken> tokens_;
  std::span<const Line> lines_;
  double body_;
  std::vector<std::string> labels_;
};

}  // namespace

double bodyHeight(std::span<const WordToken> tokens) {
  std::unordered_map<int64_t, std::pair<size_t, size_t>> bins;  // key -> (weight, first seen)
  size_t order = 0;
  for (const WordToken& t : tokens) {
    if (t.sup || !std::isfinite(t.h)) continue;
    // Nearby heights share a bin: 0.0118 and 0.0121 scale to 23.6 and 24.2, both round to 24, and
    // come back as 0.012.
    const double scaled = std::round(t.h * 2000);
    if (std::abs(scaled) > 1e9) continue;
    auto [it, added] = bins.try_emplace(static_cast<int64_t>(scaled), 0, order);
    if (added) ++order;
    it->second.first += codePointCount(t.text);
  }
  int64_t best = 0;
  size_t bestWeight = 0;
  size_t bestOrder = 0;
  for (const auto& [key, entry] : bins) {
    const auto [weight, first] = entry;
    // A tie goes to the height seen first, which keeps the result independent of the map's
    // iteration order.
    if (weight > bestWeight || (weight == bestWeight && weight > 0 && first < bestOrder)) {
      best = key;
      bestWeight = weight;
      bestOrder = first;
    }
  }
  return bestWeight == 0 ? 0 : static_cast<double>(best) / 2000;
}

std::string footnoteLabel(std::string_view text) {
  std::string_view rest = text;
  if (rest.starts_with('[')) rest.remove_prefix(1);
  const size_t core = coreLength(rest);
  if (core == 0) return {};
  const std::string_view tail = rest.substr(core);
  // At most one closing character may follow the core: "[2]" gives "2", while "1.)" and "ab" give
  // nothing.
  if (!tail.empty() &&
      !(tail.size() == 1 && (tail[0] == '.' || tail[0] == ')' || tail[0] == ']'))) {
    return {};
  }
  return std::string(rest.substr(0, core));
}

std::vector<uint8_t> footnoteSet(std::span<const WordToken> tokens,
                                 std::span<const uint8_t> headerFooter) {
  std::vector<uint8_t> inSet(tokens.size(), 0);
  const double body = bodyHeight(tokens);
  // Every threshold is a multiple of the body height, so without a positive one nothing is
  // flagged.
  if (body <= 0) return inSet;
  const std::vector<Line> lines = linesOf(tokens, headerFooter);

  int32_t continuingPage = -1;  // the page whose footnote runs on to the next
  for (size_t begin = 0; begin < lines.size();) {
    size_t end = begin;
    while (end < lines.size() && lines[end].page == lines[begin].page) ++end;
    const int32_t page = lines[begin].page;
    const std::span<const Line> pageLines(lines.data() + begin, end - begin);
    const PageFootnotes finder(tokens, pageLines, body);
    // A note carries over only to the directly following page; a page number missing in between
    // ends it.
    const size_t start = finder.blockStart(continuingPage >= 0 && continuingPage == page - 1);
    continuingPage = -1;
    if (start < pageLines.size()) {
      for (size_t k = start; k < pageLines.size(); ++k) {
        for (size_t i : pageLines[k].members) inSet[i] = 1;
      }
      // The block reaches the page end, so this token is its last word. Without a closing
      // character there, the next page is searched for a continuation.
      const WordToken& last = tokens[pageLines.back().members.back()];
      if (!endsSentence(last.text)) continuingPage = page;
    }
    begin = end;
  }
  return inSet;
}

}  // namespace jx::document
