#pragma once

#include <string>
#include <string_view>

#include "diff_table.h"

namespace jx::sheet {

// How the arrow and open-space marks are written: as UTF-8 characters, or as
// character references ("&#8594;"), which keep ASCII tables ASCII (a
// JavaScript string of one byte per character, decoded several times faster).
enum class HtmlMarks { Characters, References };

// The diff table as an HTML table: column numbers, schema and header rows in
// <thead>, the rest in <tbody>; row and cell classes from actions and column
// kinds; values escaped; changed cells as "old→new".
std::string renderHtml(const DiffTable& t, HtmlMarks marks = HtmlMarks::Characters);

// Writes a changed cell's two values with the separator shown as an arrow and
// spaces present on one side only shown as "␣" (when the values differ only in
// spaces). Appends escaped HTML to `out`.
void appendChangeHtml(std::string& out, std::string_view before, std::string_view after,
                      HtmlMarks marks = HtmlMarks::Characters);

// Appends text escaped for HTML ("&", "<" and ">").
void appendEscaped(std::string& out, std::string_view text);

}  // namespace jx::sheet
