/** Preparation of one side and of the pair. */
import type { TableData } from '../table-engine';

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

/** Header row, dates, column order and sorting for one side (the input is not changed). */
export function prepareTable(table: TableData, options: PrepareOptions): PreparedTable {
  void table;
  void options;
  throw new Error('not ready');
}

/** Both sides; when one side has a row map the other gets the identity map. */
export function prepareSides(
  original: TableData,
  modified: TableData,
  options: PrepareOptions,
): PreparedSides {
  void original;
  void modified;
  void options;
  throw new Error('not ready');
}
