// A packed "diff" request that arrives a slice of rows at a time: each slice
// is written where it belongs in the engine's input as it comes, so the copy
// into engine memory runs while the page packs the next slice. The input is
// sized for the most the tables can take; the part left unused is never touched.

import { align8, HEAD_BYTES, writeHead, type PackedTable, type TableRoom } from './table-pack';

interface TableIntake {
  /** Where its row counts start; its codes and text follow. */
  at: number;
  rows: number;
  cells: number;
  textBytes: number;
  ascii: boolean;
}

const bytesOf = (a: Int32Array) => new Uint8Array(a.buffer, a.byteOffset, a.byteLength);

export class PackedIntake {
  private readonly tables: TableIntake[] = [];

  /** `out` is the engine's input buffer of roomBytes(rooms) bytes. */
  constructor(
    private readonly out: Uint8Array,
    private readonly rooms: TableRoom[],
    private readonly flagBits: number,
  ) {
    this.open(HEAD_BYTES);
  }

  /** The table the next slice belongs to (rooms.length once all have come). */
  get table(): number {
    return this.tables.length - 1 + (this.full(this.tables.length - 1) ? 1 : 0);
  }

  get complete(): boolean {
    return this.table >= this.rooms.length;
  }

  private full(i: number): boolean {
    return i >= this.rooms.length || this.tables[i].rows === this.rooms[i].rows;
  }

  /** Starts the next table at `at`, skipping tables without rows. */
  private open(at: number): void {
    while (this.tables.length < this.rooms.length) {
      this.tables.push({ at, rows: 0, cells: 0, textBytes: 0, ascii: true });
      if (!this.full(this.tables.length - 1)) return;
      at = this.end(this.tables.length - 1);
    }
  }

  private codesAt(i: number): number {
    return this.tables[i].at + 4 * this.rooms[i].rows;
  }

  private textAt(i: number): number {
    return this.codesAt(i) + 4 * this.rooms[i].cells;
  }

  private end(i: number): number {
    return align8(this.textAt(i) + this.tables[i].textBytes);
  }

  /** Writes a slice of table `index`; returns why it does not fit, or null. */
  add(index: number, slice: PackedTable): string | null {
    if (this.out.byteLength === 0) return 'the engine input went away';
    const i = this.table;
    if (index !== i) return `slice of table ${index} while table ${i} is open`;
    const t = this.tables[i];
    const room = this.rooms[i];
    const rows = slice.rowCells.length;
    const cells = slice.codes.length;
    const text = slice.text.length;
    if (
      t.rows + rows > room.rows ||
      t.cells + cells > room.cells ||
      t.textBytes + text > room.text
    ) {
      return 'slice larger than the room given for its table';
    }
    this.out.set(bytesOf(slice.rowCells), t.at + 4 * t.rows);
    this.out.set(bytesOf(slice.codes), this.codesAt(i) + 4 * t.cells);
    this.out.set(slice.text, this.textAt(i) + t.textBytes);
    t.rows += rows;
    t.cells += cells;
    t.textBytes += text;
    t.ascii &&= slice.ascii;
    if (this.full(i)) {
      if (t.cells !== room.cells) return 'slices hold fewer cells than the room given';
      this.open(this.end(i));
    }
    return null;
  }

  /** Writes the head once every slice has come; returns the request's length. */
  finish(): number {
    const sizes = this.tables.map((t, i) => ({ ...t, cells: this.rooms[i].cells }));
    writeHead(this.out, this.flagBits, sizes);
    return this.end(this.tables.length - 1);
  }
}
