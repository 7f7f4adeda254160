/** Workbook reading and turning a sheet into a table. */
import type { TableData } from '../table-engine';
import type { AskPassword } from '../../office/open-encrypted';

/** A parsed workbook, kept with its side so that sheets and formulas can be re-read. */
export interface SheetWorkbook {
  readonly sheetNames: readonly string[];
  /** The reader's own workbook object. */
  readonly book: unknown;
}

export type ReadWorkbookResult =
  | { kind: 'opened'; workbook: SheetWorkbook }
  | { kind: 'cancelled' }
  | { kind: 'failed'; message: string };

/**
 * Reads workbook bytes; an encrypted package is opened through `ask`.
 * Failures carry the user's message ("Could not read … as a spreadsheet." or the
 * password-protected one); a cancelled password prompt gives `cancelled`.
 */
export async function readWorkbook(
  name: string,
  bytes: Uint8Array,
  ask: AskPassword,
): Promise<ReadWorkbookResult> {
  void name;
  void bytes;
  void ask;
  throw new Error('not ready');
}

/** The sheet at `index` (or the first) as a table; formulas as "=" text when asked. */
export function sheetTable(workbook: SheetWorkbook, index: number, formulas: boolean): TableData {
  void workbook;
  void index;
  void formulas;
  throw new Error('not ready');
}

export function sheetNames(workbook: SheetWorkbook): string[] {
  return [...workbook.sheetNames];
}

/** True when any cell of any sheet carries a formula. */
export function workbookHasFormulas(workbook: SheetWorkbook): boolean {
  void workbook;
  throw new Error('not ready');
}
