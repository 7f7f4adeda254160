/** CSV reading and writing. */
import type { TableCell, TableData } from '../table-engine';
import { cellText } from './table';
import { fieldCounts, LayoutBuilder, layoutRows, type CsvLayout } from './csv-layout';

const DELIMITERS = [',', '\t', '|', ';', '\u001e', '\u001f'] as const;
const NEWLINE_SCAN = 1024 * 1024;
const DELIMITER_SAMPLE = 10;
const SIZE_SAMPLE = 200;

const FIELD_START = new Set([',', '\t', '|', ';', '\u001e', '\u001f', '\r', '\n']);

/**
 * The line break of the text, looked for in its first 1 MiB outside quoted sections
 * (a quote opens one only where a field can start, so "5\" screen" opens none).
 */
export function detectLineBreak(text: string): '\n' | '\r\n' | '\r' {
  const end = Math.min(text.length, NEWLINE_SCAN);
  for (let i = 0; i < end; i++) {
    const c = text.charCodeAt(i);
    if (c === 34 && (i === 0 || FIELD_START.has(text[i - 1]))) {
      // Skip the quoted section; "" inside it is a quote.
      for (i++; i < end; i++) {
        if (text.charCodeAt(i) !== 34) continue;
        if (text.charCodeAt(i + 1) === 34) i++;
        else break;
      }
    } else if (c === 10) return '\n';
    else if (c === 13) return text.charCodeAt(i + 1) === 10 ? '\r\n' : '\r';
  }
  return '\n';
}

/**
 * Finds the records and fields of the text. A field that starts with a double
 * quote is quoted: "" inside stands for one quote and line breaks belong to it;
 * text after its closing quote up to the delimiter is kept. A missing closing
 * quote takes the rest of the text. Stops after `limit` records.
 */
export function scanCsv(
  text: string,
  delimiter: string,
  newline: string,
  limit = Infinity,
  expectedCells = limit === Infinity ? (text.length >> 3) + 16 : 64,
): CsvLayout {
  const n = text.length;
  const out = new LayoutBuilder(text, delimiter + newline, expectedCells);
  if (n === 0) return out.done(0);
  // The next delimiter and line break at or after the scan position. Each search
  // starts where the scan is, so the text is searched about once in all.
  let nextDelimiter = -1;
  let nextBreak = -1;
  let i = 0;
  for (;;) {
    let open = -1;
    let close = 0;
    let doubled = false;
    if (text.charCodeAt(i) === 34) {
      open = i;
      let q = text.indexOf('"', i + 1);
      while (q >= 0 && text.charCodeAt(q + 1) === 34) {
        doubled = true;
        q = text.indexOf('"', q + 2);
      }
      close = q < 0 ? n : q;
      i = q < 0 ? n : q + 1;
    }
    // The field, or what follows its closing quote, ends at a delimiter or line break.
    if (nextDelimiter < i) {
      nextDelimiter = text.indexOf(delimiter, i);
      if (nextDelimiter < 0) nextDelimiter = n;
    }
    if (nextBreak < i) {
      nextBreak = text.indexOf(newline, i);
      if (nextBreak < 0) nextBreak = n;
    }
    const end = nextDelimiter < nextBreak ? nextDelimiter : nextBreak;
    if (open < 0) out.cell(i, end);
    else if (!doubled && i === end) out.cell(open + 1, close);
    else {
      const quoted = text.slice(open + 1, close);
      out.specialCell((doubled ? quoted.replaceAll('""', '"') : quoted) + text.slice(i, end));
    }
    i = end;
    if (i >= n) {
      out.endRow(n);
      break;
    }
    if (i === nextDelimiter) {
      i++;
      if (i >= n) {
        out.cell(n, n);
        out.endRow(n);
        break;
      }
      continue;
    }
    i += newline.length;
    out.endRow(i);
    if (out.rows >= limit || i >= n) break;
  }
  return out.done(i);
}

/** Comma, tab, "|", ";", U+001E or U+001F: the most regular field count over the first records. */
export function detectDelimiter(text: string, newline: string): string {
  let best: { delimiter: string; variation: number; average: number } | null = null;
  for (const delimiter of DELIMITERS) {
    const counts = fieldCounts(scanCsv(text, delimiter, newline, DELIMITER_SAMPLE));
    if (counts.length === 0) continue;
    let total = 0;
    let variation = 0;
    for (let k = 0; k < counts.length; k++) {
      total += counts[k];
      if (k > 0) variation += Math.abs(counts[k] - counts[k - 1]);
    }
    const average = total / counts.length;
    if (average <= 1.99) continue;
    if (
      !best ||
      variation < best.variation ||
      (variation === best.variation && average > best.average)
    ) {
      best = { delimiter, variation, average };
    }
  }
  return best ? best.delimiter : ',';
}

/** The layout of CSV text: trimmed, delimiter and line break detected. */
export function csvLayout(text: string): CsvLayout {
  const trimmed = text.trim();
  if (trimmed === '') return scanCsv('', ',', '\n', Infinity, 0);
  const newline = detectLineBreak(trimmed);
  const delimiter = detectDelimiter(trimmed, newline);
  // Room for the cells from the first records' density, so the arrays rarely grow.
  const sample = scanCsv(trimmed, delimiter, newline, SIZE_SAMPLE);
  const expected = Math.ceil((sample.starts.length * trimmed.length) / Math.max(1, sample.scanned));
  return scanCsv(trimmed, delimiter, newline, Infinity, Math.ceil(expected * 1.05) + 16);
}

/** Parses CSV text: every field stays text; delimiter and line break are detected. */
export function parseCsv(text: string): TableData {
  return layoutRows(csvLayout(text));
}

/** Bytes that are no text (a NUL among the first 64 KiB). */
function looksBinary(bytes: Uint8Array): boolean {
  const end = Math.min(bytes.length, 65536);
  for (let i = 0; i < end; i++) if (bytes[i] === 0) return true;
  return false;
}

export type CsvEncoding = 'utf-8' | 'windows-1252' | 'utf-16le' | 'utf-16be';

/**
 * The encoding CSV bytes are read in: UTF-16 by its byte-order mark, else UTF-8,
 * else (bytes that are not valid UTF-8) Windows-1252; binary data throws. With the
 * text when finding the encoding decoded it.
 */
export function csvEncoding(bytes: Uint8Array): { encoding: CsvEncoding; text?: string } {
  // UTF-16 with a byte-order mark, as spreadsheet programs write "Unicode text".
  if (bytes[0] === 0xff && bytes[1] === 0xfe) return { encoding: 'utf-16le' };
  if (bytes[0] === 0xfe && bytes[1] === 0xff) return { encoding: 'utf-16be' };
  if (looksBinary(bytes)) throw new Error('not a text file');
  try {
    return { encoding: 'utf-8', text: new TextDecoder('utf-8', { fatal: true }).decode(bytes) };
  } catch {
    return { encoding: 'windows-1252' };
  }
}

/** The text of CSV bytes in their encoding (a byte-order mark is dropped). */
export function decodeCsv(bytes: Uint8Array, encoding: CsvEncoding): string {
  return new TextDecoder(encoding).decode(bytes);
}

/**
 * Decodes bytes as UTF-8 (a byte-order mark is dropped) and lays them out. Bytes
 * that are not valid UTF-8 are read as Windows-1252, UTF-16 is read by its
 * byte-order mark; binary data throws.
 */
export function csvLayoutOfBytes(bytes: Uint8Array): CsvLayout {
  const { encoding, text } = csvEncoding(bytes);
  return csvLayout(text ?? decodeCsv(bytes, encoding));
}

/** Decodes and parses CSV bytes (see csvLayoutOfBytes). */
export function readCsvBytes(bytes: Uint8Array): TableData {
  return layoutRows(csvLayoutOfBytes(bytes));
}

const NEEDS_QUOTES = /[\r\n",\ufeff]|^ | $/;

/** One cell as CSV: quoted when it holds CR, LF, '"', ',' or U+FEFF, or starts or ends with a space. */
export function csvField(value: string): string {
  return NEEDS_QUOTES.test(value) ? `"${value.replace(/"/g, '""')}"` : value;
}

/** The table as CSV text: commas, CR LF between rows, no line break after the last. */
export function csvTextOfTable(table: readonly (readonly TableCell[])[]): string {
  return table
    .map((row) => {
      const cells: string[] = new Array(row.length);
      for (let k = 0; k < row.length; k++) cells[k] = csvField(cellText(row[k]));
      return cells.join(',');
    })
    .join('\r\n');
}
