/*
 * Flags running headers and footers in two passes over the tokens' groups. The first joins
 * neighbouring words of one band and page into a group and notes on which pages its normalised
 * text occurs; the second flags groups by that count, which is known only once the whole document
 * has been read. Groups depend on token order, as a word outside both bands closes the current
 * one.
 */
#include "header_footer_set.h"

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "page_number_pattern.h"
#include "text_forms.h"

namespace jx::document {
namespace {

enum class Band { None, Top, Bottom };

Band bandOf(const WordToken& t) {
  // The whole word has to fit in the band: y 0.05 with h 0.02 ends at 0.07 and counts, while y
  // 0.09 ends at 0.11 and does not.
  if (t.y + t.h <= 0.1) return Band::Top;
  if (t.y >= 0.9) return Band::Bottom;
  return Band::None;
}

struct Group {
  int32_t page = 0;
  Band band = Band::None;
  std::vector<size_t> members;
  std::string text;
};

}  // namespace

std::vector<uint8_t> headerFooterSet(std::span<const WordToken> tokens) {
  std::vector<Group> groups;
  bool open = false;
  double lastY = 0;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const WordToken& t = tokens[i];
    const Band band = bandOf(t);
    if (band == Band::None) {
      open = false;
      continue;
    }
    const bool continues = open && groups.back().band == band && groups.back().page == t.page &&
                           std::abs(t.y - lastY) < t.h / 2;
    if (!continues) {
      groups.push_back(Group{t.page, band, {}, {}});
      open = true;
    }
    Group& g = groups.back();
    if (!g.members.empty()) g.text += ' ';
    g.text += t.text;
    g.members.push_back(i);
    lastY = t.y;
  }

  std::vector<std::string> keys;
  std::map<std::string, std::set<int32_t>> pagesOfKey;
  keys.reserve(groups.size());
  for (const Group& g : groups) {
    // The band is part of the key, so the same text at the top of one page and the bottom of
    // another does not count as recurring.
    std::string key = g.band == Band::Top ? "top:" : "bottom:";
    key += digitsAsHash(lowerCase(g.text));
    pagesOfKey[key].insert(g.page);
    keys.push_back(std::move(key));
  }

  std::vector<uint8_t> inSet(tokens.size(), 0);
  for (size_t k = 0; k < groups.size(); ++k) {
    const bool running = pagesOfKey[keys[k]].size() >= 2 || isPageNumberText(groups[k].text);
    if (!running) continue;
    for (size_t i : groups[k].members) inSet[i] = 1;
  }
  return inSet;
}

}  // namespace jx::document
