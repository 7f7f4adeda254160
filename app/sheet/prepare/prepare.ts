/** Preparation of one side and of the pair. */
import type { TableCell, TableData } from '../table-engine';
import { cellText } from '../load/table';
import { isDayFirst, readDateText } from './dates';
import { compareKeys, compareText, sortKey } from './ordering';

export interface PrepareOptions {
  /** 1-based row of the column names; rows above it are left out. */
  headerRow: number;
  ignoreDateFormat: boolean;
  ignoreColumnOrder: boolean;
  /** 0-based column to sort rows by, or null. */
  sortColumn: number | null;
}

export function defaultPrepareOptions(): PrepareOptions {
  return { headerRow: 1, ignoreDateFormat: false, ignoreColumnOrder: false, sortColumn: null };
}

export interface PreparedTable {
  table: TableData;
  /** For each prepared row, its index in the table as loaded; null when rows kept their places. */
  rowMap: number[] | null;
}

export interface PreparedSides {
  original: PreparedTable;
  modified: PreparedTable;
}

function rewriteDates(table: TableData): TableData {
  const dayFirst = isDayFirst(table);
  return table.map((row) =>
    row.map((cell) => (typeof cell === 'string' ? (readDateText(cell, dayFirst) ?? cell) : cell)),
  );
}

function orderColumns(table: TableData): TableData {
  if (table.length === 0) return table;
  const width = table.reduce((w, row) => Math.max(w, row.length), 0);
  const names = Array.from({ length: width }, (_, k) => cellText(table[0][k]).trim());
  const order = names
    .map((_, k) => k)
    .sort((a, b) => {
      const [x, y] = [names[a], names[b]];
      if (x === '' || y === '') return x === y ? 0 : x === '' ? 1 : -1;
      return compareText(x, y);
    });
  if (order.every((k, i) => k === i)) return table;
  return table.map((row) => order.map((k) => (k < row.length ? (row[k] ?? '') : '')));
}

function isEmptyRow(row: readonly TableCell[]): boolean {
  return row.every((cell) => cellText(cell).trim() === '');
}

/** Sorts rows below the first by one column; trailing empty rows stay last. Returns the new order. */
function sortOrder(table: TableData, column: number): number[] {
  let end = table.length;
  while (end > 1 && isEmptyRow(table[end - 1])) end--;
  const middle: number[] = [];
  for (let i = 1; i < end; i++) middle.push(i);
  // Each key is trimmed and read as a number once, not at every comparison.
  const keys = table.map((row) => sortKey(cellText(row[column])));
  middle.sort((a, b) => compareKeys(keys[a], keys[b]));
  const order = table.length > 0 ? [0, ...middle] : [];
  for (let i = end; i < table.length; i++) order.push(i);
  return order;
}

/** Whether prepareTable gives every table back as it is (then it reads no row). */
export function keepsTables(options: PrepareOptions): boolean {
  return (
    options.headerRow <= 1 &&
    !options.ignoreDateFormat &&
    !options.ignoreColumnOrder &&
    (options.sortColumn === null || options.sortColumn < 0)
  );
}

/** Header row, dates, column order and sorting for one side (the input is not changed). */
export function prepareTable(table: TableData, options: PrepareOptions): PreparedTable {
  if (keepsTables(options)) return { table, rowMap: null };
  const h = table.length === 0 ? 0 : Math.min(Math.max(options.headerRow - 1, 0), table.length - 1);
  let rows = h > 0 ? table.slice(h) : table;
  let rowMap: number[] | null = h > 0 ? rows.map((_, i) => h + i) : null;
  if (options.ignoreDateFormat) rows = rewriteDates(rows);
  if (options.ignoreColumnOrder) rows = orderColumns(rows);
  if (options.sortColumn !== null && options.sortColumn >= 0) {
    const order = sortOrder(rows, options.sortColumn);
    const before = rowMap;
    rowMap = order.map((i) => (before ? before[i] : i));
    const sorted = rows;
    rows = order.map((i) => sorted[i]);
  }
  return { table: rows, rowMap };
}

function identity(length: number): number[] {
  return Array.from({ length }, (_, i) => i);
}

/** Both sides; when one side has a row map the other gets the identity map. */
export function prepareSides(
  original: TableData,
  modified: TableData,
  options: PrepareOptions,
): PreparedSides {
  const a = prepareTable(original, options);
  const b = prepareTable(modified, options);
  if (a.rowMap || b.rowMap) {
    a.rowMap ??= identity(a.table.length);
    b.rowMap ??= identity(b.table.length);
  }
  return { original: a, modified: b };
}
