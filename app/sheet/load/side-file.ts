/** One dropped or downloaded file turned into a side's table, per route. */
import type { TableData } from '../table-engine';
import type { AskPassword } from '../../office/open-encrypted';
import { csvTextOfTable, parseCsv } from './csv';
import { bytesOf, type CsvSource } from './csv-reply';
import { parseOffThread } from './parse-off-thread';
import { decodeJsonTable } from './table';
import { readWorkbook } from './read-workbook';
import { sheetTable, type SheetWorkbook } from './workbook';

export type SheetTool = 'csv' | 'excel';

export interface ReadSideOptions {
  /** Read formulas as "=" text instead of their values (workbooks only). */
  compareFormulas: boolean;
  /** Asks for an encrypted workbook's password; null when the user cancels. */
  askPassword: AskPassword;
}

export type SideFileResult =
  | { kind: 'loaded'; table: TableData; workbook: SheetWorkbook | null }
  | { kind: 'cancelled' }
  | { kind: 'failed'; message: string };

/** "Could not read {name} as CSV." or "Could not read {name} as a spreadsheet.". */
export function readErrorMessage(tool: SheetTool, name: string): string {
  return tool === 'csv'
    ? `Could not read ${name} as CSV.`
    : `Could not read ${name} as a spreadsheet.`;
}

/**
 * Reads a file for a side: CSV on the "csv" route, the workbook reader (sheet 0)
 * on the "excel" route. The file may come as its bytes or as itself (a CSV file is
 * then read by the worker that lays it out). Never throws: failures come back with
 * their notice text.
 */
export async function readSideFile(
  tool: SheetTool,
  name: string,
  source: CsvSource,
  options: ReadSideOptions,
): Promise<SideFileResult> {
  if (tool === 'csv') {
    const outcome = await parseOffThread({ kind: 'csv', name, bytes: source });
    return outcome.ok && 'table' in outcome
      ? { kind: 'loaded', table: outcome.table, workbook: null }
      : { kind: 'failed', message: readErrorMessage(tool, name) };
  }
  let bytes: Uint8Array;
  try {
    bytes = await bytesOf(source);
  } catch {
    return { kind: 'failed', message: readErrorMessage(tool, name) };
  }
  const read = await readWorkbook(name, bytes, options.askPassword);
  if (read.kind !== 'opened') return read;
  try {
    const table = sheetTable(read.workbook, 0, options.compareFormulas);
    return { kind: 'loaded', table, workbook: read.workbook };
  } catch {
    return { kind: 'failed', message: readErrorMessage(tool, name) };
  }
}

/** Share text of a table: CSV text on "csv", a JSON array of arrays on "excel". */
export function encodeShare(tool: SheetTool, table: TableData): string {
  return tool === 'csv' ? csvTextOfTable(table) : JSON.stringify(table);
}

/** A shared table back from its text (the starter table when an "excel" text is no table). */
export function decodeShare(tool: SheetTool, text: string): TableData {
  return tool === 'csv' ? parseCsv(text) : decodeJsonTable(text);
}
