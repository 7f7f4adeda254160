// The engine's binary reply: summary, for each output cell either a cell of
// one of the compared tables or a text made by the engine (labels, changed
// cells), and the styles rows are drawn with. Unchanged cells are looked up in
// the caller's own tables, so only the made texts are decoded.

import type { TableCell, TableData } from './table-engine';
import { cellReader } from './load/filling-table';

export interface TableSummary {
  row_inserts: number;
  row_deletes: number;
  row_updates: number;
  row_reorders: number;
  col_inserts: number;
  col_deletes: number;
  col_updates: number;
  col_renames: number;
  col_reorders: number;
  row_count_initial: number;
  row_count_final: number;
  col_count_initial: number;
  col_count_final: number;
}

/** What the result's rows are drawn as HTML with (see result-html.ts). */
export interface TableStyles {
  /** Per output row, its style code. */
  rows: Uint8Array;
  /** Per cell position, the style code of unchanged cells, */
  plain: Uint8Array;
  /** and of changed cells. */
  changed: Uint8Array;
  /** Changed cells' HTML, by row × positions + position. */
  changes: Map<number, string>;
}

export interface TableResult {
  summary: TableSummary;
  /**
   * The result's rows: labels and changed cells as texts, every other cell as
   * the compared table holds it (its text is `cellText` of it), so that a long
   * result makes no text per number.
   */
  output: TableCell[][];
  styles: TableStyles;
}

export interface TableError {
  t: 'e';
  d: string;
}

/** A result whose cells still name the tables they come from. */
export interface EncodedResult {
  summary: TableSummary;
  /** Cells per output row. */
  widths: Uint32Array;
  /**
   * Per cell: a made text's index × 2, plus 1 for a changed cell; else
   * 1 << 30 (original) or 2 << 30 (modified) | cell index.
   */
  sources: Uint32Array;
  /** Texts made by the engine (labels, changed cells), each once. */
  made: string[];
  rowStyles: Uint8Array;
  plainStyles: Uint8Array;
  changedStyles: Uint8Array;
  /** Changed cells' HTML, in cell order. */
  changeHtml: string[];
}

export type EncodedReply = EncodedResult | TableError;

const SUMMARY_FIELDS = [
  'row_inserts',
  'row_deletes',
  'row_updates',
  'row_reorders',
  'col_inserts',
  'col_deletes',
  'col_updates',
  'col_renames',
  'col_reorders',
  'row_count_initial',
  'row_count_final',
  'col_count_initial',
  'col_count_final',
] as const;

const decoder = new TextDecoder();

/** Reads a binary reply record. */
export function decodeReply(bytes: Uint8Array): EncodedReply {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  let p = 1;
  const u32 = () => {
    const v = view.getUint32(p, true);
    p += 4;
    return v;
  };
  const words = (n: number) => {
    const out = new Uint32Array(n);
    new Uint8Array(out.buffer).set(bytes.subarray(p, p + 4 * n));
    p += 4 * n;
    return out;
  };
  const octets = (n: number) => {
    const out = bytes.slice(p, p + n);
    p += n;
    return out;
  };
  const text = () => {
    const n = u32();
    const s = decoder.decode(bytes.subarray(p, p + n));
    p += n;
    return s;
  };
  const texts = () => {
    const lengths = words(u32());
    const all = text();
    const out: string[] = new Array(lengths.length);
    for (let i = 0, at = 0; i < lengths.length; i++) {
      out[i] = all.slice(at, at + lengths[i]);
      at += lengths[i];
    }
    return out;
  };
  if (bytes[0] === 0) return { t: 'e', d: text() };
  const summary = {} as TableSummary;
  for (const name of SUMMARY_FIELDS) {
    summary[name] = view.getInt32(p, true);
    p += 4;
  }
  const widths = words(u32());
  let cells = 0;
  for (let i = 0; i < widths.length; i++) cells += widths[i];
  const sources = words(cells);
  const made = texts();
  const rowStyles = octets(widths.length);
  const positions = u32();
  const plainStyles = octets(positions);
  const changedStyles = octets(positions);
  const changeHtml = texts();
  return { summary, widths, sources, made, rowStyles, plainStyles, changedStyles, changeHtml };
}

const TAG = 30;
const CHANGED = 1;
const INDEX_MASK = (1 << TAG) - 1;

/** An encoded result with its table cells taken from the compared tables. */
function resolveResult(
  result: EncodedResult,
  original: TableData,
  modified: TableData,
): TableResult {
  // Rows of a file still being read are read from its layout, not made here.
  const tables = [cellReader(original), cellReader(modified)];
  const widthOf = [original[0]?.length ?? 0, modified[0]?.length ?? 0];
  const { widths, sources, made, changeHtml } = result;
  const positions = result.plainStyles.length;
  const changes = new Map<number, string>();
  const output: TableCell[][] = new Array(widths.length);
  let cell = 0;
  let nextChange = 0;
  for (let r = 0; r < widths.length; r++) {
    const row: TableCell[] = new Array(widths[r]);
    for (let k = 0; k < row.length; k++) {
      const source = sources[cell++];
      const tag = source >>> TAG;
      if (tag === 0) {
        row[k] = made[source >>> 1];
        if (source & CHANGED) changes.set(r * positions + k, changeHtml[nextChange++]);
        continue;
      }
      const index = source & INDEX_MASK;
      const width = widthOf[tag - 1];
      const at = (index / width) | 0;
      row[k] = tables[tag - 1](at, index - at * width) ?? '';
    }
    output[r] = row;
  }
  const styles = {
    rows: result.rowStyles,
    plain: result.plainStyles,
    changed: result.changedStyles,
    changes,
  };
  return { summary: result.summary, output, styles };
}

export function resolveReply(
  reply: EncodedReply,
  original: TableData,
  modified: TableData,
): TableResult | TableError {
  if ('t' in reply) return reply;
  return resolveResult(reply, original, modified);
}
