#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "text/hunk.h"

namespace jx::document {

using jx::text::Hunk;

// One word of a page. Positions are fractions of the page, origin at the
// top-left corner, y downwards.
struct WordToken {
  int32_t page = 1;
  std::string text;
  double x = 0;
  double y = 0;
  double w = 0;
  double h = 0;
  bool sup = false;
};

// One picture on a page: its box clipped to the page (fractions), its
// unclipped size in points, a 32 × 32 luminance grid and its mean colour.
struct FigureRecord {
  int32_t page = 1;
  double x = 0;
  double y = 0;
  double w = 0;
  double h = 0;
  double ptW = 0;
  double ptH = 0;
  std::array<uint8_t, 1024> thumb{};
  std::array<uint8_t, 3> rgb{255, 255, 255};
};

struct PageRect {
  int32_t page = 1;
  double x = 0;
  double y = 0;
  double w = 0;
  double h = 0;
};

// Where a change shows on one side.
struct PageMark {
  int32_t page = 1;
  std::vector<PageRect> rects;
  bool caret = false;
};

enum class ChangeKind { Replaced, Inserted, Deleted, Graphic };

struct PointSize {
  int32_t w = 0;
  int32_t h = 0;
};

struct GraphicDetail {
  std::string change;  // added, removed, replaced, moved, resized
  std::optional<PointSize> from;
  std::optional<PointSize> to;
  std::optional<int32_t> page;
};

struct ChangeRecord {
  ChangeKind kind = ChangeKind::Replaced;
  std::string label;
  std::string before;
  std::string after;
  Hunk range;
  PageMark original;
  PageMark modified;
  std::optional<GraphicDetail> graphic;
};

// Pages shown side by side; 0 stands for "no page".
struct PagePair {
  int32_t original = 0;
  int32_t modified = 0;

  friend bool operator==(const PagePair&, const PagePair&) = default;
};

struct RichOptions {
  bool moved = false;
  bool lists = false;
  bool formatting = false;
  bool images = false;
};

struct IgnoreOptions {
  bool headersFooters = false;
  bool footnotes = false;
};

struct CompareRequest {
  std::vector<WordToken> original;
  std::vector<WordToken> modified;
  int32_t originalPages = 0;
  int32_t modifiedPages = 0;
  RichOptions rich;
  std::vector<FigureRecord> originalFigures;
  std::vector<FigureRecord> modifiedFigures;
};

struct CompareResult {
  std::vector<ChangeRecord> changes;
  std::vector<PagePair> pages;
};

}  // namespace jx::document
