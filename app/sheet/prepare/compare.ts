/** Compare and Re-render: prepared tables go to the table engine's worker. */
import {
  isTableError,
  type DisplayFlags,
  type SUPERSEDED,
  type TableData,
  type TableReply,
  type TableRequest,
} from '../table-engine';
import { prepareSides, type PrepareOptions } from './prepare';
import { nextTask } from '../load/next-task';
import { layoutRoom, packFlags, roomOf, type TableRoom } from '../table-pack';
import { packedRoom, pendingLayout } from '../load/filling-table';
import { relabelResult, type RowMaps } from './row-labels';

/** The display options of the options menu. */
export interface DisplayOptions {
  showHeaders: boolean;
  ignoreCase: boolean;
  ignoreWhitespace: boolean;
  showUnchanged: boolean;
}

/** The worker's flag record for the display options. */
export function displayFlags(options: DisplayOptions): DisplayFlags {
  return {
    always_show_order: true,
    never_show_order: false,
    always_show_header: options.showHeaders,
    ignore_case: options.ignoreCase,
    ignore_whitespace: options.ignoreWhitespace,
    show_unchanged: options.showUnchanged,
    show_unchanged_columns: options.showUnchanged,
  };
}

export interface DiffRequestBuild {
  request: TableRequest;
  rowMaps: RowMaps | null;
}

/** Prepares both tables and builds the "diff" request with the row maps to relabel its reply. */
export function buildDiffRequest(
  original: TableData,
  modified: TableData,
  flags: DisplayFlags,
  options: PrepareOptions,
): DiffRequestBuild {
  const sides = prepareSides(original, modified, options);
  const rowMaps =
    sides.original.rowMap && sides.modified.rowMap
      ? { original: sides.original.rowMap, modified: sides.modified.rowMap }
      : null;
  return {
    request: {
      type: 'diff',
      original: sides.original.table,
      modified: sides.modified.table,
      flags,
    },
    rowMaps,
  };
}

const ROOM_ROWS = 20000;

/** The room a table takes packed, measured a slice of rows at a time; null when it is not packable. */
async function roomInSteps(rows: TableData): Promise<TableRoom | null> {
  if (!Array.isArray(rows)) return null;
  const known = packedRoom(rows);
  if (known) return known;
  const layout = pendingLayout(rows);
  if (layout) return layoutRoom(layout);
  const total: TableRoom = { rows: 0, cells: 0, text: 0 };
  for (let from = 0; from < rows.length; from += ROOM_ROWS) {
    if (from > 0) await nextTask();
    const part = roomOf(rows.slice(from, from + ROOM_ROWS));
    if (!part) return null;
    total.rows += part.rows;
    total.cells += part.cells;
    total.text += part.text;
  }
  return total;
}

/** Anything that answers table requests (the table engine's TableDiffClient). */
export interface TableRequester {
  request(request: TableRequest): Promise<TableReply | typeof SUPERSEDED>;
}

function relabel(reply: TableReply | typeof SUPERSEDED, maps: RowMaps | null) {
  if (typeof reply === 'symbol' || isTableError(reply)) return reply;
  return relabelResult(reply, maps);
}

/**
 * Keeps the row maps of the last Compare so that Re-render labels rows the same way.
 * Replies are relabelled; errors and SUPERSEDED pass through unchanged. A failure
 * while preparing rejects the Compare.
 */
export class SheetComparer {
  private rowMaps: RowMaps | null = null;

  constructor(private readonly client: TableRequester) {}

  async compare(
    original: TableData,
    modified: TableData,
    flags: DisplayFlags,
    options: PrepareOptions,
  ): Promise<TableReply | typeof SUPERSEDED> {
    const built = buildDiffRequest(original, modified, flags, options);
    this.rowMaps = built.rowMaps;
    const maps = built.rowMaps;
    const request = built.request as Extract<TableRequest, { original: TableData }>;
    // Tables of scalars go packed a slice at a time, the worker taking each
    // slice into engine memory while the next is made: no single long task on
    // the page's thread, and no copy of the whole request on either side.
    const rooms = [await roomInSteps(request.original), await roomInSteps(request.modified)];
    const tables = { original: request.original, modified: request.modified };
    const reply = await this.client.request(
      rooms[0] && rooms[1]
        ? {
            type: 'diff',
            stream: { rooms: rooms as TableRoom[], flagBits: packFlags(flags) },
            tables,
          }
        : request,
    );
    // Relabelling gets a task of its own, after the one that read the reply.
    await nextTask();
    return relabel(reply, maps);
  }

  async render(flags: DisplayFlags): Promise<TableReply | typeof SUPERSEDED> {
    const maps = this.rowMaps;
    return relabel(await this.client.request({ type: 'render', flags }), maps);
  }
}
