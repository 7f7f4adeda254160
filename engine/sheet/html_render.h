#pragma once

#include <cstdint>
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

// A row's class, as a code the view maps to the same names.
enum class RowStyle : std::uint8_t { None, Index, Spec, Header, Gap, Add, Remove, Move, Modify };
// A cell's classes.
enum class CellStyle : std::uint8_t { None, Index, Add, Remove, Modify, AddModify, RemoveModify };

RowStyle rowStyle(const DiffTable& t, const DiffRow& row);
// Classes of the cell at position i (0 index, 1 action, then the columns).
CellStyle cellStyle(const DiffTable& t, std::size_t i, bool changed);

// Writes a changed cell's two values with the separator shown as an arrow and
// spaces present on one side only shown as "␣" (when the values differ only in
// spaces). Appends escaped HTML to `out`.
void appendChangeHtml(std::string& out, std::string_view before, std::string_view after,
                      HtmlMarks marks = HtmlMarks::Characters);

// Appends text escaped for HTML ("&", "<" and ">").
void appendEscaped(std::string& out, std::string_view text);

}  // namespace jx::sheet
