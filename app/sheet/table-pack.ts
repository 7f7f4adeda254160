// "diff" requests in the engine's packed form: per table, each row's cell
// count, one code per cell (a text's UTF-16 length, or missing), and all texts
// (numbers and booleans written as JavaScript writes them) as one UTF-8
// buffer. Made straight from the tables (no JSON text), a few thousand rows at
// a time when asked to pause, and written into engine memory as they are.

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

export interface PackedDiff {
  original: PackedTable;
  modified: PackedTable;
  flagBits: number;
}

const MAGIC = 0x314b504a;
const HEAD_BYTES = 40;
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

/** Packs one table a slice of rows at a time. */
class TablePacker {
  readonly rowCells: Int32Array;
  private readonly codes: Int32Array;
  private text: Uint8Array;
  private textBytes = 0;
  private ascii = true;
  private at = 0;
  private row = 0;
  /** False when a cell is not a scalar (the JSON form then names the fault). */
  ok = true;

  constructor(private readonly rows: unknown[][]) {
    let cells = 0;
    for (const row of rows) cells += row.length;
    this.rowCells = new Int32Array(rows.length);
    this.codes = new Int32Array(cells);
    // Text room from the texts of the first rows, so that it rarely regrows.
    const sample = Math.min(rows.length, 256);
    let units = 0;
    for (let r = 0; r < sample; r++) {
      for (const v of rows[r]) units += typeof v === 'string' ? v.length : 8;
    }
    const estimate = sample > 0 ? (units / sample) * rows.length * 1.1 : 0;
    this.text = new Uint8Array(Math.max(1 << 16, Math.ceil(estimate)));
  }

  get done(): boolean {
    return !this.ok || this.row >= this.rows.length;
  }

  /** Packs up to `count` more rows. */
  step(count: number): void {
    const { rows, rowCells, codes } = this;
    const end = Math.min(rows.length, this.row + count);
    // The slice's numbers written in one call: JSON writes each as JavaScript
    // does, several times faster than one String() per number.
    const numbers: number[] = [];
    for (let r = this.row; r < end; r++) {
      for (const v of rows[r]) if (typeof v === 'number' && Number.isFinite(v)) numbers.push(v);
    }
    const digits = numbers.length > 0 ? JSON.stringify(numbers) : '';
    let d = 1; // after "["
    let at = this.at;
    for (let r = this.row; r < end; r++) {
      const row = rows[r];
      const n = row.length;
      rowCells[r] = n;
      for (let k = 0; k < n; k++) {
        const v = row[k];
        if (typeof v === 'string') {
          codes[at++] = v.length;
          this.reserve(3 * v.length);
          this.addText(v);
        } else if (typeof v === 'number' && Number.isFinite(v)) {
          let e = d;
          while (digits.charCodeAt(e) !== 44 && digits.charCodeAt(e) !== 93) e++; // "," or "]"
          codes[at++] = e - d;
          this.reserve(e - d);
          this.addAscii(digits, d, e);
          d = e + 1;
        } else if (typeof v === 'boolean') {
          const s = v ? 'true' : 'false';
          codes[at++] = s.length;
          this.reserve(s.length);
          this.addAscii(s, 0, s.length);
        } else {
          const code = otherCode(v);
          if (code === null) {
            this.ok = false;
            return;
          }
          codes[at++] = code;
        }
      }
    }
    this.at = at;
    this.row = end;
  }

  /** Appends characters from..to of an ASCII text (room reserved). */
  private addAscii(s: string, from: number, to: number): void {
    const text = this.text;
    let p = this.textBytes;
    for (let i = from; i < to; i++) text[p++] = s.charCodeAt(i);
    this.textBytes = p;
  }

  /** Room for `bytes` more text bytes. */
  private reserve(bytes: number): void {
    if (this.textBytes + bytes <= this.text.length) return;
    const bigger = new Uint8Array(Math.max(this.text.length * 2, this.textBytes + bytes));
    bigger.set(this.text.subarray(0, this.textBytes));
    this.text = bigger;
  }

  /**
   * Appends a text as UTF-8 (room reserved). A lone surrogate is written as
   * its own three bytes, as the JSON form gives it to the engine, so that two
   * different ones stay different.
   */
  private addText(s: string): void {
    const text = this.text;
    let p = this.textBytes;
    for (let i = 0; i < s.length; i++) {
      let c = s.charCodeAt(i);
      if (c < 0x80) {
        text[p++] = c;
        continue;
      }
      this.ascii = false;
      if (c < 0x800) {
        text[p++] = 0xc0 | (c >> 6);
        text[p++] = 0x80 | (c & 0x3f);
        continue;
      }
      const next = s.charCodeAt(i + 1);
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
    this.textBytes = p;
  }

  finish(): PackedTable | null {
    if (!this.ok) return null;
    return {
      rowCells: this.rowCells,
      codes: this.codes,
      text: this.text.subarray(0, this.textBytes),
      ascii: this.ascii,
    };
  }
}

const isTable = (rows: unknown): rows is unknown[][] =>
  Array.isArray(rows) && rows.every((row) => Array.isArray(row));

/** Packs one table; null when it is not an array of arrays of scalars. */
export function packTable(rows: unknown): PackedTable | null {
  if (!isTable(rows)) return null;
  const packer = new TablePacker(rows);
  packer.step(rows.length);
  return packer.finish();
}

/** The same, `rowsPerStep` rows at a time with `pause` awaited between. */
export async function packTableInSteps(
  rows: unknown,
  pause: () => Promise<void>,
  rowsPerStep = 4000,
): Promise<PackedTable | null> {
  if (!isTable(rows)) return null;
  const packer = new TablePacker(rows);
  while (!packer.done) {
    packer.step(rowsPerStep);
    await pause();
  }
  return packer.finish();
}

const align8 = (n: number) => (n + 7) & ~7;

function tableBytes(t: PackedTable): number {
  return align8(4 * (t.rowCells.length + t.codes.length) + t.text.length);
}

/** Bytes the packed request takes in engine memory. */
export function packedByteLength(p: PackedDiff): number {
  return HEAD_BYTES + tableBytes(p.original) + tableBytes(p.modified);
}

const bytesOf = (a: Int32Array) => new Uint8Array(a.buffer, a.byteOffset, a.byteLength);

/** Writes the packed request into `out` (at least packedByteLength bytes); returns its length. */
export function writePacked(p: PackedDiff, out: Uint8Array): number {
  const head = new DataView(out.buffer, out.byteOffset, HEAD_BYTES);
  head.setUint32(0, MAGIC, true);
  head.setUint32(4, p.flagBits, true);
  let at = HEAD_BYTES;
  [p.original, p.modified].forEach((t, i) => {
    const h = 8 + 16 * i;
    head.setUint32(h, t.rowCells.length, true);
    head.setUint32(h + 4, t.codes.length, true);
    head.setUint32(h + 8, t.text.length, true);
    head.setUint32(h + 12, t.ascii ? 1 : 0, true);
  });
  for (const t of [p.original, p.modified]) {
    const start = at;
    out.set(bytesOf(t.rowCells), at);
    at += t.rowCells.byteLength;
    out.set(bytesOf(t.codes), at);
    at += t.codes.byteLength;
    out.set(t.text, at);
    at = start + tableBytes(t);
  }
  return at;
}

/** The buffers a packed request can hand over without copying. */
export function packedTransfer(p: PackedDiff): ArrayBuffer[] {
  const all = [p.original, p.modified].flatMap((t) => [t.rowCells, t.codes, t.text]);
  return [...new Set(all.map((a) => a.buffer as ArrayBuffer))];
}
