import type { TableData } from '../table-engine';

/** The 1-based row that most likely holds the column names. */
export function detectHeaderRow(table: TableData): number {
  void table;
  throw new Error('not ready');
}
