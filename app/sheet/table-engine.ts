// The table alignment and cell diff engine (WebAssembly) and the record types
// of its background worker: requests {type: 'diff', original, modified, flags}
// (or {type: 'diff', stream} with the tables following in packed "slice"
// messages, see table-pack.ts) and {type: 'render', flags}; replies
// {summary, output, styles} or {t: 'e', d}. Between the worker and the page the
// reply travels encoded: its unchanged cells name cells of the compared tables,
// which the page looks up in its own copy (table-reply.ts). The rows are drawn
// as HTML from the styles when they are shown (result-html.ts).

import createTableEngine, {
  type TableEngineInstance,
  type TableEngineModule,
} from '../wasm/table-engine.js';
import { PackedIntake } from './packed-intake';
import {
  packDiffInto,
  packFlags,
  packLayoutRows,
  packRows,
  roomBytes,
  type DisplayFlags,
  type PackedTable,
  type TableRoom,
} from './table-pack';
import { nextTask } from './load/next-task';
import { pendingLayout, takePacked } from './load/filling-table';
import {
  decodeReply,
  resolveReply,
  type EncodedReply,
  type TableError,
  type TableResult,
  type TableSummary,
} from './table-reply';

export type { DisplayFlags } from './table-pack';
export type {
  EncodedReply,
  EncodedResult,
  TableError,
  TableResult,
  TableSummary,
} from './table-reply';

export type TableCell = string | number | boolean | null;
export type TableData = TableCell[][];

/** The two tables a request compares. */
export interface ComparedTables {
  original: TableData;
  modified: TableData;
}

/** A "diff" whose tables follow in packed slices ("slice" messages with its id). */
export interface DiffStream {
  rooms: TableRoom[];
  flagBits: number;
}

/** One slice of a streamed "diff": rows of table `table` (0 original, 1 modified), packed. */
export interface SliceMessage {
  type: 'slice';
  id: number;
  table: number;
  slice: PackedTable;
}

export type TableRequest =
  | { type: 'diff'; original: TableData; modified: TableData; flags: DisplayFlags }
  /**
   * Packed on the page a slice at a time while the worker takes the slices in;
   * `tables` stay on the page to look the reply's cells up in.
   */
  | { type: 'diff'; stream: DiffStream; tables: ComparedTables }
  | { type: 'render'; flags: DisplayFlags };

export type TableReply = TableResult | TableError;

/** A reply in the JSON form (the command-line driver's), with the whole table's HTML. */
export type JsonTableReply =
  { html: string; summary: TableSummary; output: string[][] } | TableError;

export function isTableError(reply: TableReply | EncodedReply): reply is TableError {
  return (reply as TableError).t === 'e';
}

let modulePromise: Promise<TableEngineModule> | null = null;
const encoder = new TextEncoder();
const decoder = new TextDecoder();

/** Loads the engine module once; later calls share it. A failed load is retried. */
export function loadTableEngine(): Promise<TableEngineModule> {
  modulePromise ??= createTableEngine().catch((error: unknown) => {
    modulePromise = null; // let a later call try again
    throw error;
  });
  return modulePromise;
}

/**
 * Writes a request's JSON text into engine memory (natively, no copy in
 * between); returns its byte length, or an error reply when the request cannot
 * become JSON.
 */
function writeJson(engine: TableEngineInstance, request: unknown): number | TableError {
  let text: string | undefined;
  try {
    text = JSON.stringify(request);
  } catch (e) {
    return { t: 'e', d: e instanceof Error ? e.message : String(e) };
  }
  if (text === undefined) return { t: 'e', d: 'the request must be a JSON object' };
  // Exact for ASCII; other text needs up to three bytes per UTF-16 unit.
  let result = encoder.encodeInto(text, engine.inputBuffer(text.length));
  if (result.read < text.length) {
    result = encoder.encodeInto(text, engine.inputBuffer(text.length * 3));
  }
  return result.written;
}

/** The tables a "diff" request carries, when it carries them. */
function tablesOf(request: unknown): ComparedTables | null {
  const r = request as { type?: unknown; original?: unknown; modified?: unknown } | null;
  if (r?.type !== 'diff' || !Array.isArray(r.original) || !Array.isArray(r.modified)) return null;
  return { original: r.original as TableData, modified: r.modified as TableData };
}

/** A streamed "diff" answered in this thread: its tables are at hand. */
function streamedTablesOf(request: unknown): ComparedTables | null {
  const r = request as { type?: unknown; stream?: unknown; tables?: unknown } | null;
  return r?.type === 'diff' && r.stream
    ? tablesOf({ type: 'diff', ...(r.tables as object) })
    : null;
}

/**
 * Compares a small generated pair once on an engine instance of its own, so
 * that the first real comparison finds the engine's code optimised.
 */
export function warmTableEngine(module: TableEngineModule, rows = 400): void {
  const table = (shift: number): TableData =>
    Array.from({ length: rows }, (_, r) =>
      r === 0
        ? ['id', 'name', 'amount', 'flag']
        : [r, `name ${(r * 7) % 97}`, r % 13 === shift ? r * 1.5 : r * 2.25, r % 2 === 0],
    );
  const engine = new module.TableEngine();
  try {
    const length = packDiffInto(
      table(0),
      table(1).filter((_, r) => r % 50 !== 7),
      packFlags({}),
      (n) => engine.inputBuffer(n),
    );
    if (length === null) return;
    engine.runPackedBinaryReply(length);
    decodeReply(engine.replyBuffer());
  } finally {
    engine.delete();
  }
}

/**
 * One worker's engine state: the alignment of the last "diff" request is kept
 * for "render" requests.
 */
export class TableSession {
  private engine: TableEngineInstance | null = null;
  /** Tables of the last "diff", for answer() to look render replies up in. */
  private compared: ComparedTables | null = null;

  constructor(private readonly module: TableEngineModule) {}

  private get instance(): TableEngineInstance {
    this.engine ??= new this.module.TableEngine();
    return this.engine;
  }

  private readReply(): EncodedReply {
    const engine = this.instance;
    const reply = decodeReply(engine.replyBuffer());
    engine.releaseReply();
    return reply;
  }

  private runJson(request: unknown): EncodedReply {
    const length = writeJson(this.instance, request);
    if (typeof length !== 'number') return length;
    this.instance.runBinaryReply(length);
    return this.readReply();
  }

  /** Engine input for a streamed "diff"; its slices are written as they come. */
  beginStream(stream: DiffStream): PackedIntake {
    const engine = this.instance;
    engine.forgetAlignment(); // the new diff takes its memory
    return new PackedIntake(
      engine.inputBuffer(roomBytes(stream.rooms)),
      stream.rooms,
      stream.flagBits,
    );
  }

  /** Answers a streamed "diff" once all its slices are in. */
  answerIntake(intake: PackedIntake): EncodedReply {
    this.instance.runPackedBinaryReply(intake.finish());
    return this.readReply();
  }

  /** The reply with its cells still naming the tables (what the worker sends). */
  answerEncoded(request: unknown): EncodedReply {
    const streamed = streamedTablesOf(request);
    const tables = streamed ?? tablesOf(request);
    if (tables) {
      const engine = this.instance;
      const flags = streamed
        ? (request as { stream: DiffStream }).stream.flagBits
        : packFlags((request as { flags?: DisplayFlags }).flags);
      engine.forgetAlignment(); // the new diff takes its memory
      const length = packDiffInto(tables.original, tables.modified, flags, (n) =>
        engine.inputBuffer(n),
      );
      if (length !== null) {
        engine.runPackedBinaryReply(length);
        return this.readReply();
      }
    }
    return this.runJson(request);
  }

  /** The reply with its cells looked up in the request's tables (or the last diff's). */
  answer(request: unknown): TableReply {
    const tables = tablesOf(request) ?? (request as { tables?: ComparedTables })?.tables ?? null;
    const reply = this.answerEncoded(request);
    if ('t' in reply) return reply;
    if (tables && (request as { type?: unknown }).type === 'diff') this.compared = tables;
    const { original, modified } = this.compared ?? { original: [], modified: [] };
    return resolveReply(reply, original, modified);
  }

  /** The same with the reply as JSON text. */
  answerJson(request: unknown): JsonTableReply {
    const length = writeJson(this.instance, request);
    if (typeof length !== 'number') return length;
    this.instance.run(length);
    const reply = decoder.decode(this.instance.replyBuffer());
    this.instance.releaseReply();
    return JSON.parse(reply) as JsonTableReply;
  }

  dispose(): void {
    this.engine?.delete();
    this.engine = null;
  }
}

/** A queued request with the number the sender gave it. */
export interface NumberedRequest {
  id: number;
  request: unknown;
}

/**
 * Which queued requests still need answering, in order. A later request
 * supersedes an earlier one, but a "diff" still runs when only "render"
 * requests follow it, since they work on its alignment.
 */
export function requestsToRun(queue: NumberedRequest[]): NumberedRequest[] {
  const kind = (r: NumberedRequest) => (r.request as { type?: unknown } | null)?.type;
  return queue.filter((r, i) => {
    const later = queue.slice(i + 1);
    if (later.length === 0) return true;
    if (kind(r) !== 'diff') return false;
    return !later.some((l) => kind(l) === 'diff');
  });
}

/** Worker reply: the encoded reply record plus the number of the request it answers. */
export type WorkerReply = { id: number } & EncodedReply;

/** The parts of a worker the client uses. */
export interface WorkerLike {
  postMessage(message: unknown, transfer?: Transferable[]): void;
  addEventListener(type: 'message', listener: (event: { data: unknown }) => void): void;
  addEventListener(type: 'error' | 'messageerror', listener: (event: unknown) => void): void;
  terminate?(): void;
}

/** Text of a worker failure event (an ErrorEvent carries a message). */
function failureText(type: string, event: unknown): string {
  const message = (event as { message?: unknown } | null)?.message;
  if (typeof message === 'string' && message !== '') return `table worker failed: ${message}`;
  return type === 'messageerror'
    ? 'table worker failed: a reply could not be read'
    : 'table worker failed to load or stopped';
}

/** Answer for a request that a newer one superseded; its reply is dropped. */
export const SUPERSEDED = Symbol('superseded');

/**
 * The tool side of the worker: at most one request outstanding; sending a new
 * one settles the older one with SUPERSEDED and drops its reply when it comes.
 * When the worker fails (it did not load, or it crashed) the outstanding
 * request gets an error reply; given `restart`, the next request goes to a
 * fresh worker.
 */
export class TableDiffClient {
  private nextId = 1;
  private pending: {
    id: number;
    tables: ComparedTables | null;
    /** For a "diff": the tables before it, which the worker keeps when the diff fails. */
    previous?: ComparedTables | null;
    resolve: (r: TableReply | typeof SUPERSEDED) => void;
  } | null = null;
  private worker: WorkerLike;
  private failed = false;
  /** Tables of the last "diff" sent: "render" replies name their cells. */
  private compared: ComparedTables | null = null;
  private lastDiff = 0;
  /** Tables the worker held before the last "diff" (undefined before any). */
  private lastDiffPrevious: ComparedTables | null | undefined = undefined;

  constructor(
    worker: WorkerLike,
    private readonly restart?: () => WorkerLike,
  ) {
    this.worker = worker;
    this.attach(worker);
  }

  private attach(worker: WorkerLike): void {
    worker.addEventListener('message', (event) => {
      if (worker !== this.worker) return;
      const reply = event.data as WorkerReply;
      // The last "diff" failed, answered or not: the worker keeps the tables before it.
      if (
        reply?.id === this.lastDiff &&
        this.lastDiffPrevious !== undefined &&
        isTableError(reply)
      ) {
        this.compared = this.lastDiffPrevious;
      }
      if (!this.pending || reply?.id !== this.pending.id) return;
      const { id: _id, ...record } = reply;
      if (isTableError(record as EncodedReply)) this.keepPrevious();
      // A "render" names cells of the tables the worker holds when it answers.
      const held = this.pending.previous === undefined ? this.compared : this.pending.tables;
      const tables = held ?? { original: [], modified: [] };
      this.settle(resolveReply(record as EncodedReply, tables.original, tables.modified));
    });
    // A failed worker sends no reply for what it was given.
    worker.addEventListener('error', (event) => {
      if (worker !== this.worker) return;
      this.failed = true;
      this.settle({ t: 'e', d: failureText('error', event) });
    });
    // A reply that could not be read is lost; the worker itself goes on.
    worker.addEventListener('messageerror', (event) => {
      if (worker !== this.worker) return;
      this.settle({ t: 'e', d: failureText('messageerror', event) });
    });
  }

  /** A "diff" that failed leaves the worker on the tables before it. */
  private keepPrevious(): void {
    if (this.pending?.previous !== undefined) this.compared = this.pending.previous;
  }

  private settle(reply: TableReply): void {
    const pending = this.pending;
    this.pending = null;
    pending?.resolve(reply);
  }

  request(request: TableRequest): Promise<TableReply | typeof SUPERSEDED> {
    this.pending?.resolve(SUPERSEDED);
    this.pending = null;
    if (this.failed && this.restart) {
      this.worker.terminate?.();
      this.worker = this.restart();
      this.failed = false;
      this.attach(this.worker);
    }
    const id = this.nextId++;
    let message: Record<string, unknown> = { ...request, id };
    const previous = request.type === 'diff' ? this.compared : undefined;
    if (request.type === 'diff') {
      this.lastDiff = id;
      this.lastDiffPrevious = previous ?? null;
    }
    if ('stream' in request) {
      this.compared = request.tables;
      message = { type: 'diff', stream: request.stream, id };
    } else if (request.type === 'diff') {
      this.compared = { original: request.original, modified: request.modified };
    }
    const tables = this.compared;
    return new Promise((resolve) => {
      this.pending = { id, tables, previous, resolve };
      try {
        this.worker.postMessage(message);
        if ('stream' in request) void this.sendSlices(id, request.tables, previous ?? null);
      } catch (e) {
        // Tables that cannot be cloned never reach the worker.
        this.failRequest(id, e);
      }
    });
  }

  private failRequest(id: number, error: unknown): void {
    if (this.pending?.id !== id) return;
    this.keepPrevious();
    this.settle({ t: 'e', d: error instanceof Error ? error.message : String(error) });
  }

  /**
   * Packs a streamed "diff"'s tables a slice at a time, handing each slice
   * over as it is made; stops once the request is superseded or failed.
   */
  private async sendSlices(
    id: number,
    tables: ComparedTables,
    previous: ComparedTables | null,
  ): Promise<void> {
    const worker = this.worker;
    try {
      for (const [table, rows] of [tables.original, tables.modified].entries()) {
        await nextTask();
        if (this.lastDiff !== id || worker !== this.worker) return;
        // A file's table packed where it was read goes whole.
        const packed = takePacked(rows);
        if (packed) {
          postSlice(worker, { type: 'slice', id, table, slice: packed });
          continue;
        }
        for (let from = 0; from < rows.length; from += SLICE_ROWS) {
          await nextTask();
          // Only a newer "diff" replaces this one in the worker.
          if (this.lastDiff !== id || worker !== this.worker) return;
          const to = Math.min(rows.length, from + SLICE_ROWS);
          // Rows of a file still being read go straight from its layout.
          const layout = pendingLayout(rows);
          const slice = layout ? packLayoutRows(layout, from, to) : packRows(rows, from, to);
          if (!slice) throw new Error('table cells must be text, numbers or booleans');
          postSlice(worker, { type: 'slice', id, table, slice });
        }
      }
    } catch (e) {
      // A slice the worker cannot take ends its stream, so requests behind it
      // go on, on the tables the worker keeps.
      try {
        worker.postMessage({ type: 'slice', id, table: -1 });
      } catch {
        // The worker is gone; its failure is reported on its own.
      }
      if (this.lastDiff === id) this.compared = previous;
      this.failRequest(id, e);
    }
  }
}

/** Hands a slice over with its buffers. */
function postSlice(worker: WorkerLike, message: SliceMessage): void {
  const { rowCells, codes, text } = message.slice;
  worker.postMessage(message, [rowCells.buffer, codes.buffer, text.buffer]);
}

/** Rows per slice of a streamed "diff". */
const SLICE_ROWS = 4000;

/** Starts the background worker (kept by the caller for the application's life). */
export function startTableDiffClient(): TableDiffClient {
  const start = () =>
    new Worker(new URL('./table-diff.worker.ts', import.meta.url), { type: 'module' });
  return new TableDiffClient(start(), start);
}

export interface StatusCounts {
  removed: number;
  added: number;
  changes: number;
  reordered: number;
}

/** Counts for the status bar. */
export function statusCounts(s: TableSummary): StatusCounts {
  return {
    removed: s.row_deletes + s.col_deletes,
    added: s.row_inserts + s.col_inserts,
    changes:
      Math.max(s.row_updates, s.col_updates) + s.row_reorders + s.col_reorders + s.col_renames,
    reordered: s.row_reorders + s.col_reorders,
  };
}
