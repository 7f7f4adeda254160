/** CSV reading and writing. */
import type { TableData } from '../table-engine';

/** Parses CSV text: every field stays text; delimiter and line break are detected. */
export function parseCsv(text: string): TableData {
  void text;
  throw new Error('not ready');
}

/** Decodes bytes as UTF-8 (a byte-order mark is dropped) and parses them. */
export function readCsvBytes(bytes: Uint8Array): TableData {
  return parseCsv(new TextDecoder('utf-8').decode(bytes));
}

/** The table as CSV text: commas, CR LF between rows, quoting where needed. */
export function csvTextOfTable(table: TableData): string {
  void table;
  throw new Error('not ready');
}
