/**
 * A parsed CSV text as offsets into the text: plain numbers and one string, so
 * that a worker can hand it to the page without copying cell by cell, and the
 * page can build the rows a slice at a time.
 */
import type { TableData } from '../table-engine';

export interface CsvLayout {
  /** The text the offsets point into. */
  text: string;
  /** Number of records. */
  rows: number;
  /** For record r, the index in `starts`/`ends` after its last cell. */
  rowEnds: Int32Array;
  /** Cell k is text.slice(starts[k], ends[k]), or special[-ends[k] - 1] when ends[k] < 0. */
  starts: Int32Array;
  ends: Int32Array;
  /** Cells that are no plain slice of the text (doubled quotes, text after a closing quote). */
  special: string[];
  /** For record r, how many of its cells hold something other than white space. */
  filled: Int32Array;
  /**
   * For record r, where its line ends in the text, line break included: the record is
   * read from the text between lineEnds[r - 1] (0 for the first) and lineEnds[r] alone.
   */
  lineEnds: Int32Array;
  /** The delimiter and line break the records were split with. */
  dialect: string;
  /** Where the scan stopped in the text (its length when it read every record). */
  scanned: number;
}

/** Collects cell offsets into the text in arrays that grow as needed. */
export class LayoutBuilder {
  private starts: Int32Array;
  private ends: Int32Array;
  private rowEnds: Int32Array;
  private filled: Int32Array;
  private lineEnds: Int32Array;
  private readonly special: string[] = [];
  private rowFilled = 0;
  cells = 0;
  rows = 0;

  constructor(
    private readonly text: string,
    private readonly dialect: string,
    expectedCells: number,
  ) {
    const size = Math.max(16, expectedCells);
    this.starts = new Int32Array(size);
    this.ends = new Int32Array(size);
    this.rowEnds = new Int32Array(Math.max(16, size >> 4));
    this.filled = new Int32Array(this.rowEnds.length);
    this.lineEnds = new Int32Array(this.rowEnds.length);
  }

  cell(start: number, end: number): void {
    if (end > start) {
      // A visible ASCII first character settles it; anything else is trimmed.
      const c = this.text.charCodeAt(start);
      if ((c > 32 && c < 127) || this.text.slice(start, end).trim() !== '') this.rowFilled++;
    }
    if (this.cells === this.starts.length) {
      this.starts = grow(this.starts);
      this.ends = grow(this.ends);
    }
    this.starts[this.cells] = start;
    this.ends[this.cells++] = end;
  }

  specialCell(value: string): void {
    if (value.trim() !== '') this.rowFilled++;
    this.special.push(value);
    this.cell(0, -this.special.length);
  }

  /** Ends the record; its line ends at `lineEnd` in the text. */
  endRow(lineEnd: number): void {
    if (this.rows === this.rowEnds.length) {
      this.rowEnds = grow(this.rowEnds);
      this.filled = grow(this.filled);
      this.lineEnds = grow(this.lineEnds);
    }
    this.lineEnds[this.rows] = lineEnd;
    this.filled[this.rows] = this.rowFilled;
    this.rowFilled = 0;
    this.rowEnds[this.rows++] = this.cells;
  }

  /** The layout; its arrays are views of the builder's, not copies (fresh memory is slow to touch). */
  done(scanned: number): CsvLayout {
    return {
      text: this.text,
      rows: this.rows,
      rowEnds: this.rowEnds.subarray(0, this.rows),
      starts: this.starts.subarray(0, this.cells),
      ends: this.ends.subarray(0, this.cells),
      special: this.special,
      filled: this.filled.subarray(0, this.rows),
      lineEnds: this.lineEnds.subarray(0, this.rows),
      dialect: this.dialect,
      scanned,
    };
  }
}

function grow(array: Int32Array): Int32Array {
  const bigger = new Int32Array(array.length * 2);
  bigger.set(array);
  return bigger;
}

/** The number of fields of each record. */
export function fieldCounts(layout: CsvLayout): number[] {
  const counts: number[] = [];
  for (let r = 0; r < layout.rows; r++)
    counts.push(layout.rowEnds[r] - (r === 0 ? 0 : layout.rowEnds[r - 1]));
  return counts;
}

/** Writes records `from` up to (not including) `to` into `out` at their own indexes, as rows of text cells. */
export function makeRows(layout: CsvLayout, from: number, to: number, out: TableData): void {
  const { text, rowEnds, starts, ends, special } = layout;
  // Cells gather in one dense array that each row copies: rows come out dense and exactly
  // as long as they are (an array made with its length stays "holey", slower to read).
  const cells: string[] = [];
  let k = from === 0 ? 0 : rowEnds[from - 1];
  for (let r = from; r < to; r++) {
    const end = rowEnds[r];
    const width = end - k;
    for (let c = 0; k < end; k++, c++) {
      const e = ends[k];
      const cell = e >= 0 ? text.slice(starts[k], e) : special[-e - 1];
      if (c < cells.length) cells[c] = cell;
      else cells.push(cell);
    }
    out[r] = cells.slice(0, width);
  }
}

/** Cell `column` of record `row` as makeRows gives it; undefined past the record's end. */
export function layoutCell(layout: CsvLayout, row: number, column: number): string | undefined {
  if (row < 0 || row >= layout.rows || column < 0) return undefined;
  const k = (row === 0 ? 0 : layout.rowEnds[row - 1]) + column;
  if (k >= layout.rowEnds[row]) return undefined;
  const e = layout.ends[k];
  return e >= 0 ? layout.text.slice(layout.starts[k], e) : layout.special[-e - 1];
}

/** All records as rows of text cells. */
export function layoutRows(layout: CsvLayout): TableData {
  const out: TableData = [];
  makeRows(layout, 0, layout.rows, out);
  return out;
}

/** The typed arrays a layout holds, for a transfer list. */
export function layoutBuffers(layout: CsvLayout): ArrayBuffer[] {
  return [
    layout.rowEnds.buffer,
    layout.starts.buffer,
    layout.ends.buffer,
    layout.filled.buffer,
    layout.lineEnds.buffer,
  ] as ArrayBuffer[];
}
