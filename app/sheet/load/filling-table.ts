/**
 * A CSV side's table whose rows are made from the file's layout as they are needed: the
 * first rows at once, any other row when it is drawn, the rest in short steps in the
 * background. The table is a full-length array from the start; a row not made yet is a
 * shared empty row until then. Code that reads every row asks for the whole table first
 * (`wholeTable` now, or `tableFilled` between steps); what the page needs while rows are
 * still coming (content, widest row, filled-cell counts) is known from the layout.
 */
import type { TableCell, TableData } from '../table-engine';
import { makeRows, type CsvLayout } from './csv-layout';
import { backgroundTask, nextTask } from './next-task';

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
}

interface Fill {
  layout: CsvLayout | null;
  /** Someone waits for the whole table: steps no longer wait for idle turns. */
  urgent: boolean;
  /** Rows before this one are all made. */
  next: number;
  facts: TableFacts;
  done: Promise<TableData>;
}

// Tables are replaced, never changed in place: facts hold while their table does.
const fills = new WeakMap<TableData, Fill>();

const SLICE_MS = 12;
const STEP_ROWS = 250;
function factsOf(layout: CsvLayout): TableFacts {
  const counts = layout.filled;
  let width = 0;
  let hasContent = false;
  let start = 0;
  for (let r = 0; r < layout.rows; r++) {
    const end = layout.rowEnds[r];
    if (end - start > width) width = end - start;
    if (counts[r] > 0) hasContent = true;
    start = end;
  }
  return { counts, hasContent, width };
}

function makeUpTo(table: TableData, fill: Fill, to: number): void {
  const layout = fill.layout;
  if (!layout) return;
  let r = fill.next;
  while (r < to) {
    // Rows drawn out of turn are already made.
    while (r < to && table[r] !== PENDING) r++;
    let end = r;
    while (end < to && table[end] === PENDING) end++;
    if (end > r) makeRows(layout, r, end, table);
    r = end;
  }
  if (to > fill.next) fill.next = to;
  if (fill.next >= layout.rows) fill.layout = null;
}

/**
 * The table of a layout: its first `firstRows` rows made now, the others in steps of about
 * 12 ms in turns nothing more urgent wants.
 */
export function fillingTable(layout: CsvLayout, firstRows = 500, sliceMs = SLICE_MS): TableData {
  const table: TableData = new Array<TableCell[]>(layout.rows).fill(PENDING);
  const fill: Fill = {
    layout,
    urgent: false,
    next: 0,
    facts: factsOf(layout),
    done: Promise.resolve(table),
  };
  fills.set(table, fill);
  makeUpTo(table, fill, Math.min(layout.rows, firstRows));
  if (fill.layout) fill.done = fillInSteps(table, fill, sliceMs);
  return table;
}

async function fillInSteps(table: TableData, fill: Fill, sliceMs: number): Promise<TableData> {
  while (fill.layout) {
    // Background turns until someone waits for the whole table.
    await (fill.urgent ? nextTask() : backgroundTask());
    const started = performance.now();
    while (fill.layout && performance.now() - started < sliceMs) {
      makeUpTo(table, fill, Math.min(fill.layout.rows, fill.next + STEP_ROWS));
    }
  }
  return table;
}

/** Row `index` of the table (made now if it was still to come); an empty row past the end. */
export function rowOf(table: TableData, index: number): TableCell[] {
  const row = table[index];
  if (row !== PENDING) return row ?? [];
  const layout = fills.get(table)?.layout;
  if (layout) makeRows(layout, index, index + 1, table);
  return table[index];
}

/** The table with every row made, making the missing ones now. */
export function wholeTable(table: TableData): TableData {
  const fill = fills.get(table);
  if (fill?.layout) makeUpTo(table, fill, fill.layout.rows);
  return table;
}

/** Resolves with the table once every row is made, in steps. */
export function tableFilled(table: TableData): Promise<TableData> {
  const fill = fills.get(table);
  if (!fill) return Promise.resolve(table);
  fill.urgent = true;
  return fill.done;
}

/** What the layout told of a table made by `fillingTable`; undefined for other tables. */
export function tableFacts(table: TableData): TableFacts | undefined {
  return fills.get(table)?.facts;
}
