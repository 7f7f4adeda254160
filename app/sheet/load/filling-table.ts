/**
 * A CSV side's table whose rows are made from the file's layout as they are needed: the
 * first rows at once, any other row when it is drawn, the rest in short steps in the
 * background; rows whose line another table of the same kind holds are shared with it.
 * The table is a full-length array from the start; a row not made yet is a
 * shared empty row until then. Code that reads every row asks for the whole table first
 * (`wholeTable` now, or `tableFilled` between steps); what the page needs while rows are
 * still coming (content, widest row, filled-cell counts) is known from the layout.
 */
import type { TableCell, TableData } from '../table-engine';
import { layoutCell, makeRows, type CsvLayout } from './csv-layout';
import { backgroundTask, nextTask } from './next-task';
import type { PackedTable, TableRoom } from '../table-pack';

const PENDING: TableCell[] = [];
Object.freeze(PENDING);

/** What is known of a table from its layout, before its rows are made. */
export interface TableFacts {
  /** Cells holding something other than white space, per row. */
  counts: Int32Array;
  /** Whether any cell holds something other than white space. */
  hasContent: boolean;
  /** Length of the longest row. */
  width: number;
  /** Every row is as long as the longest. */
  uniform: boolean;
}

/** The rows a table made, by the text of their line; tables read alike share equal rows. */
interface RowPool {
  dialect: string;
  rows: Map<string, TableCell[]>;
}

interface Fill {
  layout: CsvLayout | null;
  /** The packed table, until a comparison takes it. */
  packed: PackedTable | null;
  /** Its rows, cells and text bytes: what any packing of this table takes. */
  packedRoom: TableRoom | null;
  pool: RowPool;
  /** Someone waits for the whole table: steps run in ordinary turns too. */
  urgent: boolean;
  sliceMs: number;
  /** Rows before this one are all made. */
  next: number;
  facts: TableFacts;
  done: Promise<TableData>;
}

// Tables are replaced, never changed in place: facts hold while their table does.
const fills = new WeakMap<TableData, Fill>();

const SLICE_MS = 12;
const STEP_ROWS = 250;
const KEPT_POOLS = 4;

// The pools of the last tables made, while their tables live: the two sides of a comparison
// are mostly the same lines, so most rows of the second are rows of the first.
const recentPools: WeakRef<RowPool>[] = [];

function newPool(dialect: string): RowPool {
  const pool: RowPool = { dialect, rows: new Map() };
  recentPools.unshift(new WeakRef(pool));
  if (recentPools.length > KEPT_POOLS) recentPools.length = KEPT_POOLS;
  return pool;
}

function otherPools(own: RowPool): Map<string, TableCell[]>[] {
  const out: Map<string, TableCell[]>[] = [];
  for (const ref of recentPools) {
    const pool = ref.deref();
    if (pool && pool !== own && pool.dialect === own.dialect && pool.rows.size > 0)
      out.push(pool.rows);
  }
  return out;
}
function factsOf(layout: CsvLayout): TableFacts {
  const counts = layout.filled;
  let width = 0;
  let narrowest = layout.rows > 0 ? Infinity : 0;
  let hasContent = false;
  let start = 0;
  for (let r = 0; r < layout.rows; r++) {
    const end = layout.rowEnds[r];
    if (end - start > width) width = end - start;
    if (end - start < narrowest) narrowest = end - start;
    if (counts[r] > 0) hasContent = true;
    start = end;
  }
  return { counts, hasContent, width, uniform: narrowest === width };
}

/**
 * Makes the rows still to come in from … to: a row whose line another table read alike
 * holds is taken from it, the others are made from the layout; all join the pool.
 */
function makeRange(
  table: TableData,
  fill: Fill,
  layout: CsvLayout,
  from: number,
  to: number,
): void {
  const { text, lineEnds } = layout;
  const others = otherPools(fill.pool);
  const own = fill.pool.rows;
  const keys: string[] = [];
  let run = -1;
  const flush = (end: number) => {
    if (run < 0) return;
    makeRows(layout, run, end, table);
    for (let k = 0; k < keys.length; k++) own.set(keys[k], table[run + k]);
    keys.length = 0;
    run = -1;
  };
  for (let r = from; r < to; r++) {
    // Rows drawn out of turn are already made.
    if (table[r] !== PENDING) {
      flush(r);
      continue;
    }
    const key = text.slice(r === 0 ? 0 : lineEnds[r - 1], lineEnds[r]);
    let row: TableCell[] | undefined;
    for (let p = 0; p < others.length && !row; p++) row = others[p].get(key);
    if (row) {
      flush(r);
      table[r] = row;
      own.set(key, row);
    } else {
      if (run < 0) run = r;
      keys.push(key);
    }
  }
  flush(to);
}

function makeUpTo(table: TableData, fill: Fill, to: number): void {
  const layout = fill.layout;
  if (!layout) return;
  if (to > fill.next) {
    makeRange(table, fill, layout, fill.next, to);
    fill.next = to;
  }
  if (fill.next >= layout.rows) fill.layout = null;
}

export interface FillingOptions {
  /** Rows made at once (500). */
  firstRows?: number;
  /** Length of a background step (12 ms). */
  sliceMs?: number;
  /** The table packed for a comparison, made where the file was read. */
  packed?: PackedTable | null;
}

/**
 * The table of a layout: its first `firstRows` rows made now, the others in steps of about
 * 12 ms in turns nothing more urgent wants.
 */
export function fillingTable(
  layout: CsvLayout,
  { firstRows = 500, sliceMs = SLICE_MS, packed = null }: FillingOptions = {},
): TableData {
  const table: TableData = new Array<TableCell[]>(layout.rows).fill(PENDING);
  const fill: Fill = {
    layout,
    packed,
    packedRoom: packed
      ? { rows: packed.rowCells.length, cells: packed.codes.length, text: packed.text.length }
      : null,
    pool: newPool(layout.dialect),
    urgent: false,
    sliceMs,
    next: 0,
    facts: factsOf(layout),
    done: Promise.resolve(table),
  };
  fills.set(table, fill);
  makeUpTo(table, fill, Math.min(layout.rows, firstRows));
  if (fill.layout) fill.done = fillInSteps(table, fill, backgroundTask);
  return table;
}

// While something heavier runs (a comparison), background steps wait for it.
let pauses = 0;
let resumed: Promise<void> = Promise.resolve();
let resume: () => void = () => {};

/** Holds background steps back until the returned function is called (once). */
export function pauseFilling(): () => void {
  if (pauses++ === 0) resumed = new Promise((done) => (resume = done));
  let released = false;
  return () => {
    if (released) return;
    released = true;
    if (--pauses === 0) resume();
  };
}

async function fillInSteps(
  table: TableData,
  fill: Fill,
  turn: () => Promise<void>,
): Promise<TableData> {
  while (fill.layout) {
    await turn();
    while (pauses > 0 && !fill.urgent) await resumed;
    const started = performance.now();
    while (fill.layout && performance.now() - started < fill.sliceMs) {
      makeUpTo(table, fill, Math.min(fill.layout.rows, fill.next + STEP_ROWS));
    }
  }
  return table;
}

/** Row `index` of the table (made now if it was still to come); an empty row past the end. */
export function rowOf(table: TableData, index: number): TableCell[] {
  const row = table[index];
  if (row !== PENDING) return row ?? [];
  const fill = fills.get(table);
  if (fill?.layout) makeRange(table, fill, fill.layout, index, index + 1);
  return table[index];
}

/** The table with every row made, making the missing ones now. */
export function wholeTable(table: TableData): TableData {
  const fill = fills.get(table);
  if (fill?.layout) makeUpTo(table, fill, fill.layout.rows);
  return table;
}

/** Resolves with the table once the background steps have made every row (nothing is hurried). */
export function tableFilledLater(table: TableData): Promise<TableData> {
  return fills.get(table)?.done ?? Promise.resolve(table);
}

/** Resolves with the table once every row is made, in steps. */
export function tableFilled(table: TableData): Promise<TableData> {
  const fill = fills.get(table);
  if (!fill?.layout) return Promise.resolve(table);
  if (!fill.urgent) {
    // Steps in ordinary turns from now on, whatever keeps idle turns away.
    fill.urgent = true;
    fill.done = fillInSteps(table, fill, nextTask);
  }
  return fill.done;
}

/** The exact room the table takes packed, when it came packed; else null. */
export function packedRoom(table: TableData): TableRoom | null {
  return fills.get(table)?.packedRoom ?? null;
}

/** The table packed where its file was read, given once (its buffers are then handed on); else null. */
export function takePacked(table: TableData): PackedTable | null {
  const fill = fills.get(table);
  const packed = fill?.packed ?? null;
  if (fill) fill.packed = null;
  return packed;
}

/** The layout a table's rows are still being made from; null once they all are, or for other tables. */
export function pendingLayout(table: TableData): CsvLayout | null {
  return fills.get(table)?.layout ?? null;
}

/**
 * Reads cells of a table without making rows: a row still to come is read
 * from the layout (as it will be made), any other from the table.
 */
export function cellReader(
  table: TableData,
): (row: number, column: number) => TableCell | undefined {
  const layout = pendingLayout(table);
  if (!layout) return (row, column) => table[row]?.[column];
  return (row, column) => {
    const made = table[row];
    return made === PENDING ? layoutCell(layout, row, column) : made?.[column];
  };
}

/** What the layout told of a table made by `fillingTable`; undefined for other tables. */
export function tableFacts(table: TableData): TableFacts | undefined {
  return fills.get(table)?.facts;
}
