/** One dropped or downloaded file turned into a side's table, per route. */
import type { TableData } from '../table-engine';
import type { AskPassword } from '../../office/open-encrypted';
import type { SheetWorkbook } from './workbook';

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
 * on the "excel" route. Never throws: failures come back with their notice text.
 */
export async function readSideFile(
  tool: SheetTool,
  name: string,
  bytes: Uint8Array,
  options: ReadSideOptions,
): Promise<SideFileResult> {
  void tool;
  void name;
  void bytes;
  void options;
  throw new Error('not ready');
}

/** Share text of a table: CSV text on "csv", a JSON array of arrays on "excel". */
export function encodeShare(tool: SheetTool, table: TableData): string {
  void tool;
  void table;
  throw new Error('not ready');
}

/** A shared table back from its text (the starter table when an "excel" text is no table). */
export function decodeShare(tool: SheetTool, text: string): TableData {
  void tool;
  void text;
  throw new Error('not ready');
}
