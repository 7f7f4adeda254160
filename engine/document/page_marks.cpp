/*
 * Turns a range of word tokens into the rectangles that highlight it, growing the last rectangle
 * while words continue its line, or into a thin caret when the range is empty.
 */
#include "page_marks.h"

#include <algorithm>
#include <cmath>

namespace jx::document {
namespace {

bool extends(const PageRect& r, const WordToken& t) {
  return t.page == r.page && std::abs(t.y - r.y) < t.h / 2 && t.x >= r.x &&
         t.x - (r.x + r.w) < 1.5 * t.h;
}

}  // namespace

PageMark rangeMark(std::span<const WordToken> tokens, int32_t t, int32_t end) {
  PageMark mark;
  const auto size = static_cast<int32_t>(tokens.size());
  if (t < end) {
    for (int32_t i = t; i < end && i < size; ++i) {
      const WordToken& token = tokens[static_cast<size_t>(i)];
      if (!mark.rects.empty() && extends(mark.rects.back(), token)) {
        PageRect& r = mark.rects.back();
        r.w = std::max(r.w, token.x + token.w - r.x);
        r.h = std::max(r.h, token.h);
        r.y = std::min(r.y, token.y);
      } else {
        mark.rects.push_back(PageRect{token.page, token.x, token.y, token.w, token.h});
      }
    }
    if (!mark.rects.empty()) mark.page = mark.rects.front().page;
    return mark;
  }
  mark.caret = true;
  if (t >= 0 && t < size) {
    const WordToken& token = tokens[static_cast<size_t>(t)];
    mark.page = token.page;
    mark.rects.push_back(PageRect{token.page, token.x, token.y, kCaretWidth, token.h});
  } else if (t - 1 >= 0 && t - 1 < size) {
    const WordToken& token = tokens[static_cast<size_t>(t - 1)];
    mark.page = token.page;
    mark.rects.push_back(PageRect{token.page, token.x + token.w, token.y, kCaretWidth, token.h});
  }
  return mark;
}

}  // namespace jx::document
