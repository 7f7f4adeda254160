// The sheet tool's options: defaults, the changed mark, and which change
// re-renders the shown result and which compares again.

import type { DisplayFlags, TableCell } from '../../table-engine';
import { cellText } from '../../load/table';

export interface SheetOptions {
  rowNumbers: boolean;
  headers: boolean;
  ignoreCase: boolean;
  ignoreWhitespace: boolean;
  compareFormulas: boolean;
  ignoreDateFormat: boolean;
  /** 0-based column, or null for none. */
  sortColumn: number | null;
  headerRow: number;
  /** The header row follows detection until the user types one. */
  headerRowDetected: boolean;
  ignoreColumnOrder: boolean;
  showUnchanged: boolean;
  sideBySide: boolean;
  firstRowHeaders: boolean;
}

export const DEFAULT_OPTIONS: Readonly<SheetOptions> = Object.freeze({
  rowNumbers: true,
  headers: true,
  ignoreCase: false,
  ignoreWhitespace: false,
  compareFormulas: false,
  ignoreDateFormat: false,
  sortColumn: null,
  headerRow: 1,
  headerRowDetected: true,
  ignoreColumnOrder: false,
  showUnchanged: false,
  sideBySide: true,
  firstRowHeaders: false,
});

/** Whether the options menu shows its changed mark. */
export function optionsChanged(o: SheetOptions): boolean {
  return (
    !o.rowNumbers ||
    !o.headers ||
    o.ignoreCase ||
    o.ignoreWhitespace ||
    o.compareFormulas ||
    o.ignoreDateFormat ||
    o.sortColumn !== null ||
    o.ignoreColumnOrder ||
    o.headerRow !== 1
  );
}

/** The four options the worker applies to its kept alignment. */
export interface DisplayChoice {
  headers: boolean;
  ignoreCase: boolean;
  ignoreWhitespace: boolean;
  showUnchanged: boolean;
}

export const displayChoice = (o: SheetOptions): DisplayChoice => ({
  headers: o.headers,
  ignoreCase: o.ignoreCase,
  ignoreWhitespace: o.ignoreWhitespace,
  showUnchanged: o.showUnchanged,
});

export const sameDisplay = (a: DisplayChoice, b: DisplayChoice): boolean =>
  a.headers === b.headers &&
  a.ignoreCase === b.ignoreCase &&
  a.ignoreWhitespace === b.ignoreWhitespace &&
  a.showUnchanged === b.showUnchanged;

export function displayFlags(d: DisplayChoice): DisplayFlags {
  return {
    always_show_order: true,
    never_show_order: false,
    always_show_header: d.headers,
    ignore_case: d.ignoreCase,
    ignore_whitespace: d.ignoreWhitespace,
    show_unchanged: d.showUnchanged,
    show_unchanged_columns: d.showUnchanged,
  };
}

/** The options that change what is aligned. */
export interface PrepareChoice {
  headerRow: number;
  ignoreDateFormat: boolean;
  sortColumn: number | null;
  ignoreColumnOrder: boolean;
}

export const prepareChoice = (o: SheetOptions): PrepareChoice => ({
  headerRow: o.headerRow,
  ignoreDateFormat: o.ignoreDateFormat,
  sortColumn: o.sortColumn,
  ignoreColumnOrder: o.ignoreColumnOrder,
});

export type OptionEffect = 'none' | 'look' | 'render' | 'compare' | 'reread';

/**
 * What a change of options asks for: re-reading workbooks (formulas), a new
 * alignment, a re-render on the kept alignment, or only a new look.
 */
export function effectOf(before: SheetOptions, after: SheetOptions): OptionEffect {
  if (before.compareFormulas !== after.compareFormulas) return 'reread';
  const a = prepareChoice(before);
  const b = prepareChoice(after);
  if (
    a.headerRow !== b.headerRow ||
    a.ignoreDateFormat !== b.ignoreDateFormat ||
    a.sortColumn !== b.sortColumn ||
    a.ignoreColumnOrder !== b.ignoreColumnOrder
  )
    return 'compare';
  if (!sameDisplay(displayChoice(before), displayChoice(after))) return 'render';
  if (
    before.rowNumbers !== after.rowNumbers ||
    before.sideBySide !== after.sideBySide ||
    before.firstRowHeaders !== after.firstRowHeaders
  )
    return 'look';
  return 'none';
}

/** A typed header row: rounded and kept within 1–100; anything else is 1. */
export function parseHeaderRow(typed: string | number): number {
  const n = typeof typed === 'number' ? typed : typed.trim() === '' ? NaN : Number(typed);
  if (!Number.isFinite(n)) return 1;
  return Math.min(100, Math.max(1, Math.round(n)));
}

/** Spreadsheet letters of a 0-based column: A … Z, AA, AB, … */
export function columnLetters(index: number): string {
  let s = '';
  for (let n = index + 1; n > 0; n = Math.floor((n - 1) / 26)) {
    s = String.fromCharCode(65 + ((n - 1) % 26)) + s;
  }
  return s;
}

/** Entries of the "Sort rows by" list after "Don't sort". */
export function sortEntries(
  original: readonly (readonly TableCell[])[],
  modified: readonly (readonly TableCell[])[],
  headerRow: number,
): { value: number; label: string }[] {
  const a = original[headerRow - 1] ?? [];
  const b = modified[headerRow - 1] ?? [];
  const width = Math.max(a.length, b.length);
  return Array.from({ length: width }, (_, i) => {
    const name = cellText(a[i]).trim();
    return { value: i, label: name ? `${columnLetters(i)} · ${name}` : columnLetters(i) };
  });
}
