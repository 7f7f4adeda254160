/** Workbook reading and turning a sheet into a table. */
import * as XLSX from '@e965/xlsx';
import type { CellObject, WorkBook, WorkSheet } from '@e965/xlsx';
import type { TableCell, TableData } from '../table-engine';
import { serialDateText } from './serial-date';

/** A parsed workbook, kept with its side so that sheets and formulas can be re-read. */
export interface SheetWorkbook {
  readonly sheetNames: readonly string[];
  /** The sheets as tables (see WorkbookTables); plain data, so it can cross from a worker. */
  readonly book: unknown;
}

/** A formula cell: row, column and "=" text. */
type FormulaCell = [number, number, string];

/** Every sheet's value table, and its formula cells (null when the workbook has none). */
export interface WorkbookTables {
  values: TableData[];
  formulas: FormulaCell[][] | null;
}

const CFB_MAGIC = [0xd0, 0xcf, 0x11, 0xe0];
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

/** UTF-16 by its byte-order mark, else UTF-8 (a mark dropped), or Windows-1252 when not UTF-8. */
export function decodeText(bytes: Uint8Array): string {
  if (bytes[0] === 0xff && bytes[1] === 0xfe) return new TextDecoder('utf-16le').decode(bytes);
  if (bytes[0] === 0xfe && bytes[1] === 0xff) return new TextDecoder('utf-16be').decode(bytes);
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
  const packaged = hasMagic(bytes, [0x50, 0x4b, 0x03, 0x04]) || hasMagic(bytes, CFB_MAGIC);
  let book: WorkBook;
  const utf16 =
    (bytes[0] === 0xff && bytes[1] === 0xfe) || (bytes[0] === 0xfe && bytes[1] === 0xff);
  if (!packaged && (utf16 || !hasNulBytes(bytes))) {
    book = XLSX.read(decodeText(bytes), { ...READ_OPTIONS, type: 'string' });
  } else {
    if (
      !packaged &&
      (TEXT_EXTENSIONS.some((ext) => lower.endsWith(ext)) ||
        (!lower.endsWith('.dbf') && !lower.endsWith('.xls')))
    ) {
      throw new Error('not a workbook');
    }
    // A damaged compound file would otherwise be read as text.
    if (hasMagic(bytes, CFB_MAGIC)) XLSX.CFB.read(bytes, { type: 'array' });
    book = XLSX.read(bytes, { ...READ_OPTIONS, type: 'array' });
  }
  if (!book.SheetNames || book.SheetNames.length === 0) throw new Error('no sheets');
  return { sheetNames: [...book.SheetNames], book: tablesOfBook(book) };
}

function rowsOf(sheet: WorkSheet): (CellObject[] | undefined)[] {
  return (sheet['!data'] as (CellObject[] | undefined)[] | undefined) ?? [];
}

function isDateFormat(format: unknown): boolean {
  return typeof format === 'string' && format !== 'General' && Boolean(XLSX.SSF.is_date(format));
}

function cellValue(cell: CellObject | undefined, date1904: boolean): TableCell {
  if (!cell) return '';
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

/** One sheet's used range as a table of values, and its formula cells. */
function sheetValues(sheet: WorkSheet | undefined, date1904: boolean): [TableData, FormulaCell[]] {
  if (!sheet || !sheet['!ref']) return [[], []];
  const range = XLSX.utils.decode_range(sheet['!ref']);
  const rows = rowsOf(sheet);
  const width = range.e.c - range.s.c + 1;
  const table: TableData = new Array(range.e.r - range.s.r + 1);
  const formulas: FormulaCell[] = [];
  for (let r = range.s.r; r <= range.e.r; r++) {
    const source = rows[r];
    const row: TableCell[] = new Array(width);
    for (let c = 0; c < width; c++) {
      const cell = source?.[range.s.c + c];
      row[c] = cellValue(cell, date1904);
      if (cell?.f) formulas.push([r - range.s.r, c, `=${cell.f}`]);
    }
    table[r - range.s.r] = row;
  }
  return [table, formulas];
}

function tablesOfBook(book: WorkBook): WorkbookTables {
  const date1904 = Boolean(book.Workbook?.WBProps?.date1904);
  const values: TableData[] = [];
  const formulas: FormulaCell[][] = [];
  for (const name of book.SheetNames) {
    const [table, cells] = sheetValues(book.Sheets[name], date1904);
    values.push(table);
    formulas.push(cells);
  }
  return { values, formulas: formulas.some((cells) => cells.length > 0) ? formulas : null };
}

function tablesOf(workbook: SheetWorkbook): WorkbookTables {
  return workbook.book as WorkbookTables;
}

/** The sheet at `index` (or the first) as a new table; formulas as "=" text when asked. */
export function sheetTable(workbook: SheetWorkbook, index: number, formulas: boolean): TableData {
  const { values, formulas: formulaCells } = tablesOf(workbook);
  const at = index >= 0 && index < values.length ? index : 0;
  const source = values[at];
  if (!source) return [];
  const table = source.map((row) => row.slice());
  if (formulas && formulaCells) for (const [r, c, text] of formulaCells[at]) table[r][c] = text;
  return table;
}

export function sheetNames(workbook: SheetWorkbook): string[] {
  return [...workbook.sheetNames];
}

/** True when any cell of any sheet carries a formula. */
export function workbookHasFormulas(workbook: SheetWorkbook): boolean {
  return tablesOf(workbook).formulas !== null;
}
