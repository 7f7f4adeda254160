// "diff" requests in the engine's packed form: per table, each row's cell
// count, one code per cell (a text's UTF-16 length, or missing), and all texts
// (numbers and booleans written as JavaScript writes them) as one UTF-8
// buffer. Made straight from the tables (no JSON text): a slice of rows at a
// time for the worker to take in, or a whole request straight into engine memory.

import type { CsvLayout } from './load/csv-layout';

/** Display flags as the worker receives them. */
export interface DisplayFlags {
  always_show_order?: boolean;
  never_show_order?: boolean;
  always_show_header?: boolean;
  ignore_case?: boolean;
  ignore_whitespace?: boolean;
  show_unchanged?: boolean;
  show_unchanged_columns?: boolean;
}

export interface PackedTable {
  rowCells: Int32Array;
  codes: Int32Array;
  text: Uint8Array;
  /** Every text byte is one UTF-16 unit. */
  ascii: boolean;
}

const MAGIC = 0x314b504a;
export const HEAD_BYTES = 40;
const MISSING = -1;

/** The engine's flag bits, with the defaults the JSON form has for absent fields. */
export function packFlags(flags: DisplayFlags | undefined): number {
  const on = (v: unknown, byDefault: boolean) => (v === undefined ? byDefault : Boolean(v));
  const f = flags ?? {};
  return (
    (on(f.always_show_header, true) ? 1 : 0) |
    (on(f.ignore_case, false) ? 2 : 0) |
    (on(f.ignore_whitespace, false) ? 4 : 0) |
    (on(f.show_unchanged, false) ? 8 : 0) |
    (on(f.show_unchanged_columns, false) ? 16 : 0)
  );
}

/** Code of a cell that is not written as text, or null for one the engine does not take. */
function otherCode(v: unknown): number | null {
  if (v === null || v === undefined) return MISSING;
  switch (typeof v) {
    case 'number':
      return MISSING; // not finite: JSON writes null
    case 'function':
    case 'symbol':
      return MISSING;
    default:
      return null;
  }
}

/** The longest text JavaScript writes for a number ("-1.7976931348623157e+308"). */
const MAX_NUMBER_BYTES = 24;

const SCALES = [1, 10, 100, 1e3, 1e4, 1e5, 1e6];
const EXACT = 2 ** 50;

/**
 * How many decimals JavaScript writes for `v` when it is an integer below 2^50
 * or has at most six decimals and is below 2^50 millionths; else -1. With that
 * bound, the scaled integer that reads back as `v` is the only one, and the
 * fewest decimals that read back are what JavaScript's shortest form writes.
 */
function decimalsOf(v: number): number {
  const a = v < 0 ? -v : v;
  if (!(a < EXACT)) return -1;
  if (Number.isInteger(a)) return 0;
  // Every number of at most six decimals passes the six-decimal test; most others fail it at once.
  const six = Math.round(a * SCALES[6]);
  if (six >= EXACT || six / SCALES[6] !== a) return -1;
  for (let k = 1; k < 6; k++) {
    if (Math.round(a * SCALES[k]) / SCALES[k] === a) return k;
  }
  return 6;
}

const POWERS = [1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9];

/** Writes `v` (with decimalsOf(v) = `decimals` >= 0) as JavaScript does; returns the end. */
function writeDecimal(v: number, decimals: number, text: Uint8Array, p: number): number {
  const a = v < 0 ? -v : v;
  let m = Math.round(a * SCALES[decimals]);
  if (m === 0) {
    text[p] = 48; // 0 and -0 are both "0"
    return p + 1;
  }
  if (v < 0) text[p++] = 45;
  if (m < 2 ** 31) return writeDigits(m | 0, decimals, text, p);
  let count = 1;
  for (let rest = Math.floor(m / 10); rest > 0; rest = Math.floor(rest / 10)) count++;
  const whole = count > decimals ? count - decimals : 1;
  const end = p + whole + (decimals > 0 ? 1 + decimals : 0);
  let q = end;
  for (let k = 0; k < decimals; k++) {
    text[--q] = 48 + (m % 10);
    m = Math.floor(m / 10);
  }
  if (decimals > 0) text[--q] = 46; // "."
  while (q > p) {
    text[--q] = 48 + (m % 10);
    m = Math.floor(m / 10);
  }
  return end;
}

/** writeDecimal's digits of a scaled value below 2^31, in integer arithmetic. */
function writeDigits(m: number, decimals: number, text: Uint8Array, p: number): number {
  let count = 1;
  while (count < 10 && m >= POWERS[count]) count++;
  const whole = count > decimals ? count - decimals : 1;
  const end = p + whole + (decimals > 0 ? 1 + decimals : 0);
  let q = end;
  for (let k = 0; k < decimals; k++) {
    const rest = (m / 10) | 0;
    text[--q] = 48 + m - rest * 10;
    m = rest;
  }
  if (decimals > 0) text[--q] = 46; // "."
  while (q > p) {
    const rest = (m / 10) | 0;
    text[--q] = 48 + m - rest * 10;
    m = rest;
  }
  return end;
}

/**
 * Writes characters from..to of `s` as UTF-8 at `p` (room reserved); returns
 * the end. A lone surrogate is written as its own three bytes, as the JSON
 * form gives it to the engine, so that two different ones stay different.
 */
function writeUtf8(s: string, from: number, to: number, text: Uint8Array, p: number): number {
  for (let i = from; i < to; i++) {
    let c = s.charCodeAt(i);
    if (c < 0x80) {
      text[p++] = c;
      continue;
    }
    if (c < 0x800) {
      text[p++] = 0xc0 | (c >> 6);
      text[p++] = 0x80 | (c & 0x3f);
      continue;
    }
    const next = i + 1 < to ? s.charCodeAt(i + 1) : 0;
    if (c >= 0xd800 && c < 0xdc00 && next >= 0xdc00 && next < 0xe000) {
      c = 0x10000 + ((c - 0xd800) << 10) + (next - 0xdc00);
      i++;
      text[p++] = 0xf0 | (c >> 18);
      text[p++] = 0x80 | ((c >> 12) & 0x3f);
    } else {
      text[p++] = 0xe0 | (c >> 12);
    }
    text[p++] = 0x80 | ((c >> 6) & 0x3f);
    text[p++] = 0x80 | (c & 0x3f);
  }
  return p;
}

/** Where a table is packed to: the caller's room, or buffers of its own (null). */
type Target = { rowCells: Int32Array; codes: Int32Array; text: Uint8Array } | null;

/** What packTable gives when the caller's room is too small for the text. */
const OUTGREW = 'outgrew';

/** The room of a table; null when it is not an array of arrays of scalars. */
function measure(table: unknown): TableRoom | null {
  const cells = cellCount(table);
  if (cells < 0) return null;
  const rows = table as unknown[][];
  let text = 0;
  for (const row of rows) {
    for (let k = 0; k < row.length; k++) {
      const v = row[k];
      if (typeof v === 'string') text += 3 * v.length;
      else if (typeof v === 'number' || typeof v === 'boolean') text += MAX_NUMBER_BYTES;
      else if (otherCode(v) === null) return null;
    }
  }
  return { rows: rows.length, cells, text };
}

/** Numbers left for one JSON call at a time. */
const LONG_CHUNK = 4096;

/** A copy of `text` with room for `bytes` more after `used`. */
function grown(text: Uint8Array, used: number, bytes: number): Uint8Array {
  const bigger = new Uint8Array(Math.max(text.length * 2, used + bytes));
  bigger.set(text.subarray(0, used));
  return bigger;
}

/**
 * Packs a table of `cells` cells in one pass with its state in locals (it runs
 * once per cell); null when a cell is not a scalar, OUTGREW when the caller's
 * room is too small. Integers and short decimals are written digit by digit.
 * The other numbers keep the room of the longest number's text at first and
 * are written a chunk at a time from one JSON call, JSON writing each as
 * JavaScript does (several times faster than one String() per number); the
 * text after each then moves down over the room it did not use.
 */
function packTable(
  rows: unknown[][],
  cells: number,
  into: Target,
): PackedTable | null | typeof OUTGREW {
  const rowCells = into ? into.rowCells : new Int32Array(rows.length);
  const codes = into ? into.codes : new Int32Array(cells);
  let text = into ? into.text : new Uint8Array(textEstimate(rows));
  // Numbers left for JSON, with their cells and where their texts go.
  let long: number[] = [];
  const longCells = new Int32Array(LONG_CHUNK);
  const longAt = new Int32Array(LONG_CHUNK);
  let at = 0;
  let p = 0;
  let ascii = true;
  for (let r = 0; r < rows.length; r++) {
    const row = rows[r];
    const n = row.length;
    rowCells[r] = n;
    for (let k = 0; k < n; k++) {
      const v = row[k];
      let s: string;
      if (typeof v === 'string') s = v;
      else if (typeof v === 'number' && Number.isFinite(v)) {
        if (p + MAX_NUMBER_BYTES > text.length) {
          if (into) return OUTGREW;
          text = grown(text, p, MAX_NUMBER_BYTES);
        }
        const decimals = decimalsOf(v);
        if (decimals < 0) {
          longCells[long.length] = at;
          longAt[long.length] = p;
          long.push(v);
          codes[at++] = 0;
          p += MAX_NUMBER_BYTES; // its room until placeLong
          if (long.length === LONG_CHUNK) {
            p = placeLong(text, p, long, longAt, longCells, codes);
            long = [];
          }
          continue;
        }
        const start = p;
        p = writeDecimal(v, decimals, text, p);
        codes[at++] = p - start;
        continue;
      } else if (typeof v === 'boolean') s = v ? 'true' : 'false';
      else {
        const code = otherCode(v);
        if (code === null) return null;
        codes[at++] = code;
        continue;
      }
      const to = s.length;
      codes[at++] = to;
      if (p + to > text.length) {
        if (into) return OUTGREW;
        text = grown(text, p, 3 * to);
      }
      let i = 0;
      for (; i < to; i++) {
        const c = s.charCodeAt(i);
        if (c >= 0x80) break;
        text[p++] = c;
      }
      if (i < to) {
        ascii = false;
        if (p + 3 * (to - i) > text.length) {
          if (into) return OUTGREW;
          text = grown(text, p, 3 * (to - i));
        }
        p = writeUtf8(s, i, to, text, p);
      }
    }
  }
  if (long.length > 0) p = placeLong(text, p, long, longAt, longCells, codes);
  return { rowCells, codes, text: text.subarray(0, p), ascii };
}

/**
 * Writes the numbers of `long` into the room each took at `at` (cells
 * `cells`) in text packed up to `end`, first to last, moving the text after
 * each down to close the room it did not use. Returns the new end.
 */
function placeLong(
  text: Uint8Array,
  end: number,
  long: number[],
  at: Int32Array,
  cells: Int32Array,
  codes: Int32Array,
): number {
  const digits = JSON.stringify(long);
  let w = at[0];
  let d = 1; // after "["
  for (let j = 0; j < long.length; j++) {
    // The number's text, up to the "," or "]" after it (no number's text holds either).
    const start = w;
    for (let c = digits.charCodeAt(d++); c !== 44 && c !== 93; c = digits.charCodeAt(d++)) {
      text[w++] = c;
    }
    codes[cells[j]] = w - start;
    const from = at[j] + MAX_NUMBER_BYTES;
    const to = j + 1 < long.length ? at[j + 1] : end;
    text.copyWithin(w, from, to);
    w += to - from;
  }
  return w;
}

/**
 * Text room of a buffer that can grow, from the texts' lengths in the first
 * rows (textGuess, for a room that cannot, also reads their characters).
 */
function textEstimate(rows: unknown[][]): number {
  const sample = Math.min(rows.length, 256);
  let units = 0;
  for (let r = 0; r < sample; r++) {
    for (const v of rows[r]) units += typeof v === 'string' ? v.length : 8;
  }
  const estimate = sample > 0 ? (units / sample) * rows.length * 1.1 : 0;
  return Math.max(1 << 16, Math.ceil(estimate));
}

/** The cells of a table in one pass over its rows; -1 when it is not an array of arrays. */
function cellCount(rows: unknown): number {
  if (!Array.isArray(rows)) return -1;
  let cells = 0;
  for (const row of rows) {
    if (!Array.isArray(row)) return -1;
    cells += row.length;
  }
  return cells;
}

export const align8 = (n: number) => (n + 7) & ~7;

const sizesOf = (t: PackedTable) => ({
  rows: t.rowCells.length,
  cells: t.codes.length,
  textBytes: t.text.length,
  ascii: t.ascii,
});

/** Writes the request head for tables of these sizes. */
export function writeHead(
  out: Uint8Array,
  flagBits: number,
  tables: { rows: number; cells: number; textBytes: number; ascii: boolean }[],
): void {
  const head = new DataView(out.buffer, out.byteOffset, HEAD_BYTES);
  head.setUint32(0, MAGIC, true);
  head.setUint32(4, flagBits, true);
  tables.forEach((t, i) => {
    const h = 8 + 16 * i;
    head.setUint32(h, t.rows, true);
    head.setUint32(h + 4, t.cells, true);
    head.setUint32(h + 8, t.textBytes, true);
    head.setUint32(h + 12, t.ascii ? 1 : 0, true);
  });
}

/** A table's rows and cells, and the most text bytes they can take packed. */
export interface TableRoom {
  rows: number;
  cells: number;
  text: number;
}

/** The room a table takes packed; null when it is not an array of arrays of scalars. */
export function roomOf(rows: unknown): TableRoom | null {
  return measure(rows);
}

/** Bytes of a packed request whose tables take at most `rooms`. */
export function roomBytes(rooms: TableRoom[]): number {
  return rooms.reduce(
    (n, room) => n + align8(4 * (room.rows + room.cells) + room.text),
    HEAD_BYTES,
  );
}

/** Packs rows from..to of a table into buffers of their own; null when a cell is not a scalar. */
export function packRows(rows: unknown[][], from: number, to: number): PackedTable | null {
  const part = rows.slice(from, to);
  const cells = cellCount(part);
  // Buffers of its own grow as needed: never OUTGREW.
  return cells < 0 ? null : (packTable(part, cells, null) as PackedTable | null);
}

/** Text units of cells first..last of a layout. */
function layoutUnits(layout: CsvLayout, first: number, last: number): number {
  const { starts, ends, special } = layout;
  let units = 0;
  for (let k = first; k < last; k++) {
    const e = ends[k];
    units += e >= 0 ? e - starts[k] : special[-e - 1].length;
  }
  return units;
}

/** The room of the rows a CSV layout makes, as roomOf counts them, without making them. */
export function layoutRoom(layout: CsvLayout): TableRoom {
  const cells = layout.ends.length;
  return { rows: layout.rows, cells, text: 3 * layoutUnits(layout, 0, cells) };
}

/**
 * Packs records from..to of a CSV layout exactly as packRows packs the rows
 * made from them, reading the cells straight from the layout's text.
 */
export function packLayoutRows(layout: CsvLayout, from: number, to: number): PackedTable {
  const { text: source, rowEnds, starts, ends, special } = layout;
  const first = from === 0 ? 0 : rowEnds[from - 1];
  const last = to === 0 ? 0 : rowEnds[to - 1];
  const rowCells = new Int32Array(to - from);
  for (let r = from, k = first; r < to; r++) {
    rowCells[r - from] = rowEnds[r] - k;
    k = rowEnds[r];
  }
  const codes = new Int32Array(last - first);
  const units = layoutUnits(layout, first, last);
  // One byte per unit until a cell is not ASCII; then room for three.
  let text = new Uint8Array(units);
  let ascii = true;
  let p = 0;
  for (let k = first; k < last; k++) {
    const e = ends[k];
    let s = source;
    let i = starts[k];
    let end = e;
    if (e < 0) {
      s = special[-e - 1];
      i = 0;
      end = s.length;
    }
    codes[k - first] = end - i;
    for (; i < end; i++) {
      const c = s.charCodeAt(i);
      if (c >= 0x80) break;
      text[p++] = c;
    }
    if (i < end) {
      if (ascii) {
        const wider = new Uint8Array(3 * units);
        wider.set(text.subarray(0, p));
        text = wider;
        ascii = false;
      }
      p = writeUtf8(s, i, end, text, p);
    }
  }
  return { rowCells, codes, text: text.subarray(0, p), ascii };
}

/**
 * A likely bound of a table's text bytes, from rows spread over it: packing
 * into it once is cheaper than measuring every cell first, and a table it
 * is too small for is measured and packed again.
 */
function textGuess(rows: unknown[][]): number {
  if (rows.length === 0) return 0;
  const step = Math.max(1, Math.floor(rows.length / 1024));
  let bytes = 0;
  let sampled = 0;
  for (let r = 0; r < rows.length; r += step, sampled++) {
    for (const v of rows[r]) {
      if (typeof v !== 'string') bytes += MAX_NUMBER_BYTES;
      else for (let i = 0; i < v.length; i++) bytes += v.charCodeAt(i) < 0x80 ? 1 : 3;
    }
  }
  return Math.ceil((bytes / sampled) * rows.length * 1.25) + 4096;
}

/**
 * Packs the tables into a buffer `reserve` gives for `rooms`; a table's text
 * may use any room the tables before it left. OUTGREW when the rooms are too
 * small, null when a cell is not a scalar.
 */
function packInto(
  tables: unknown[][][],
  rooms: TableRoom[],
  flagBits: number,
  reserve: (bytes: number) => Uint8Array,
): number | null | typeof OUTGREW {
  // Eight bytes a table more than the rooms, for the padding after each text.
  const total = roomBytes(rooms) + 8 * tables.length;
  const out = reserve(total);
  const packed: PackedTable[] = [];
  let at = HEAD_BYTES;
  for (const [i, rows] of tables.entries()) {
    const { cells } = rooms[i];
    const codesAt = at + 4 * rows.length;
    const textAt = codesAt + 4 * cells;
    let after = 0; // what the later tables' rows and codes need
    for (let j = i + 1; j < tables.length; j++) after += 4 * (rooms[j].rows + rooms[j].cells) + 8;
    const target = {
      rowCells: new Int32Array(out.buffer, out.byteOffset + at, rows.length),
      codes: new Int32Array(out.buffer, out.byteOffset + codesAt, cells),
      text: out.subarray(textAt, Math.max(textAt, total - after)),
    };
    const table = packTable(rows, cells, target);
    if (table === null || table === OUTGREW) return table;
    packed.push(table);
    at = align8(textAt + table.text.length);
  }
  writeHead(out, flagBits, packed.map(sizesOf));
  return at;
}

/**
 * Packs a "diff" request straight into the buffer `reserve(bytes)` gives (the
 * engine's input, 4-byte aligned): no copy in between, and the room left
 * unused is never touched. The room is guessed from a sample of rows; when
 * the text outgrows it, the tables are measured and packed again into a
 * buffer sized for the most they can take. Returns the request's length, or
 * null when a table is not an array of arrays of scalars.
 */
export function packDiffInto(
  original: unknown,
  modified: unknown,
  flagBits: number,
  reserve: (bytes: number) => Uint8Array,
): number | null {
  const cells = [cellCount(original), cellCount(modified)];
  if (cells[0] < 0 || cells[1] < 0) return null;
  const tables = [original, modified] as unknown[][][];
  const guessed = tables.map((rows, i) => ({
    rows: rows.length,
    cells: cells[i],
    text: textGuess(rows),
  }));
  const length = packInto(tables, guessed, flagBits, reserve);
  if (length !== OUTGREW) return length;
  const rooms = tables.map(measure);
  if (!rooms[0] || !rooms[1]) return null;
  const again = packInto(tables, rooms as TableRoom[], flagBits, reserve);
  if (again === OUTGREW) throw new Error('packed table outgrew its measured room');
  return again;
}
