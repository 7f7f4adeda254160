/** Workbook reading and turning a sheet into a table. */
import * as XLSX from '@e965/xlsx';
import type { CellObject, WorkBook, WorkSheet } from '@e965/xlsx';
import type { TableCell, TableData } from '../table-engine';
import {
  openEncryptedPackage,
  passwordProtectedMessage,
  type AskPassword,
} from '../../office/open-encrypted';
import { isEncryptedPackage, SHEET_PACKAGE_EXTENSIONS } from '../../office/encrypted-package';
import { serialDateText } from './serial-date';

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

function spreadsheetError(name: string): string {
  return `Could not read ${name} as a spreadsheet.`;
}

const TEXT_EXTENSIONS = ['.csv', '.txt', '.prn', '.sylk', '.slk', '.dif', '.rtf'];

function hasMagic(bytes: Uint8Array, magic: readonly number[]): boolean {
  return bytes.length >= magic.length && magic.every((b, i) => bytes[i] === b);
}

/** A NUL among the first 64 KiB: not text. */
export function hasNulBytes(bytes: Uint8Array): boolean {
  const end = Math.min(bytes.length, 65536);
  for (let i = 0; i < end; i++) if (bytes[i] === 0) return true;
  return false;
}

/** UTF-8 text (a byte-order mark dropped), or Windows-1252 when the bytes are not UTF-8. */
export function decodeText(bytes: Uint8Array): string {
  try {
    return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch {
    return new TextDecoder('windows-1252').decode(bytes);
  }
}

const READ_OPTIONS = {
  dense: true,
  cellNF: true,
  cellFormula: true,
  cellText: false,
  cellDates: false,
} as const;

/**
 * Parses workbook bytes with number formats and formulas kept; throws on failure.
 * Text formats are decoded here so that UTF-8 without a byte-order mark reads right;
 * binary data that is neither a package nor a known binary workbook is refused
 * rather than shown as a sheet of noise.
 */
export function parseWorkbookBytes(bytes: Uint8Array, name = ''): SheetWorkbook {
  const lower = name.toLowerCase();
  const packaged =
    hasMagic(bytes, [0x50, 0x4b, 0x03, 0x04]) || hasMagic(bytes, [0xd0, 0xcf, 0x11, 0xe0]);
  let book: WorkBook;
  if (!packaged && !hasNulBytes(bytes)) {
    book = XLSX.read(decodeText(bytes), { ...READ_OPTIONS, type: 'string' });
  } else {
    if (
      !packaged &&
      (TEXT_EXTENSIONS.some((ext) => lower.endsWith(ext)) ||
        (!lower.endsWith('.dbf') && !lower.endsWith('.xls')))
    ) {
      throw new Error('not a workbook');
    }
    book = XLSX.read(bytes, { ...READ_OPTIONS, type: 'array' });
  }
  if (!book.SheetNames || book.SheetNames.length === 0) throw new Error('no sheets');
  return { sheetNames: [...book.SheetNames], book };
}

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
  let plain = bytes;
  if (isEncryptedPackage(name, bytes, SHEET_PACKAGE_EXTENSIONS)) {
    const opened = await openEncryptedPackage(name, bytes, ask);
    if (opened.kind === 'cancelled') return { kind: 'cancelled' };
    if (opened.kind === 'failed')
      return { kind: 'failed', message: passwordProtectedMessage(name) };
    plain = opened.bytes;
  }
  if (plain.length === 0) return { kind: 'failed', message: spreadsheetError(name) };
  try {
    return { kind: 'opened', workbook: parseWorkbookBytes(plain, name) };
  } catch (error) {
    const text = error instanceof Error ? error.message : String(error);
    if (/password-protected/i.test(text)) {
      return { kind: 'failed', message: passwordProtectedMessage(name) };
    }
    return { kind: 'failed', message: spreadsheetError(name) };
  }
}

function bookOf(workbook: SheetWorkbook): WorkBook {
  return workbook.book as WorkBook;
}

function rowsOf(sheet: WorkSheet): (CellObject[] | undefined)[] {
  return (sheet['!data'] as (CellObject[] | undefined)[] | undefined) ?? [];
}

function isDateFormat(format: unknown): boolean {
  return typeof format === 'string' && format !== 'General' && Boolean(XLSX.SSF.is_date(format));
}

function cellValue(cell: CellObject | undefined, formulas: boolean, date1904: boolean): TableCell {
  if (!cell) return '';
  if (formulas && cell.f) return `=${cell.f}`;
  switch (cell.t) {
    case 'n':
      return isDateFormat(cell.z) ? serialDateText(cell.v as number, date1904) : (cell.v as number);
    case 'b':
      return cell.v as boolean;
    case 's':
      return cell.v === undefined || cell.v === null ? '' : String(cell.v);
    case 'd':
      return cell.v instanceof Date ? dateObjectText(cell.v) : String(cell.v ?? '');
    default:
      // Errors and blank cells.
      return '';
  }
}

function dateObjectText(date: Date): string {
  const two = (n: number) => String(n).padStart(2, '0');
  const day = `${date.getUTCFullYear()}-${two(date.getUTCMonth() + 1)}-${two(date.getUTCDate())}`;
  const s = date.getUTCHours() * 3600 + date.getUTCMinutes() * 60 + date.getUTCSeconds();
  if (!s) return day;
  const time = `${two(date.getUTCHours())}:${two(date.getUTCMinutes())}`;
  return `${day} ${time}${date.getUTCSeconds() ? `:${two(date.getUTCSeconds())}` : ''}`;
}

/** The sheet at `index` (or the first) as a table; formulas as "=" text when asked. */
export function sheetTable(workbook: SheetWorkbook, index: number, formulas: boolean): TableData {
  const book = bookOf(workbook);
  const name = book.SheetNames[index] ?? book.SheetNames[0];
  const sheet = name === undefined ? undefined : book.Sheets[name];
  if (!sheet || !sheet['!ref']) return [];
  const range = XLSX.utils.decode_range(sheet['!ref']);
  const date1904 = Boolean(book.Workbook?.WBProps?.date1904);
  const rows = rowsOf(sheet);
  const width = range.e.c - range.s.c + 1;
  const table: TableData = new Array(range.e.r - range.s.r + 1);
  for (let r = range.s.r; r <= range.e.r; r++) {
    const source = rows[r];
    const row: TableCell[] = new Array(width);
    for (let c = 0; c < width; c++) row[c] = cellValue(source?.[range.s.c + c], formulas, date1904);
    table[r - range.s.r] = row;
  }
  return table;
}

export function sheetNames(workbook: SheetWorkbook): string[] {
  return [...workbook.sheetNames];
}

/** True when any cell of any sheet carries a formula. */
export function workbookHasFormulas(workbook: SheetWorkbook): boolean {
  const book = bookOf(workbook);
  for (const name of book.SheetNames) {
    const sheet = book.Sheets[name];
    if (!sheet) continue;
    for (const row of rowsOf(sheet)) {
      if (!row) continue;
      for (const cell of row) if (cell?.f) return true;
    }
  }
  return false;
}
