// The table alignment and cell diff engine (WebAssembly) and the record types
// of its background worker: requests {type: 'diff', original, modified, flags}
// and {type: 'render', flags}; replies {html, summary, output} or {t: 'e', d}.
// Requests cross into engine memory as JSON text (made and encoded natively);
// replies come back in a compact binary form that decodes without JSON parsing.

import createTableEngine, {
  type TableEngineInstance,
  type TableEngineModule,
} from '../wasm/table-engine.js';

export type TableCell = string | number | boolean | null;
export type TableData = TableCell[][];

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

export type TableRequest =
  | { type: 'diff'; original: TableData; modified: TableData; flags: DisplayFlags }
  | { type: 'diff'; encoded: Uint8Array[] }
  | { type: 'render'; flags: DisplayFlags };

/** The request's JSON text already encoded as UTF-8 parts (sent by transfer). */
function encodedParts(request: unknown): Uint8Array[] | null {
  const parts = (request as { encoded?: unknown } | null)?.encoded;
  return Array.isArray(parts) && parts.every((p) => p instanceof Uint8Array) ? parts : null;
}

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

export interface TableResult {
  html: string;
  summary: TableSummary;
  output: string[][];
}

export interface TableError {
  t: 'e';
  d: string;
}

export type TableReply = TableResult | TableError;

export function isTableError(reply: TableReply): reply is TableError {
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

/** Reads the engine's binary reply record and the HTML that goes with it. */
function decodeReply(bytes: Uint8Array, htmlBytes: Uint8Array): TableReply {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  let p = 1;
  const u32 = () => {
    const v = view.getUint32(p, true);
    p += 4;
    return v;
  };
  const text = () => {
    const n = u32();
    const s = decoder.decode(bytes.subarray(p, p + n));
    p += n;
    return s;
  };
  if (bytes[0] === 0) return { t: 'e', d: text() };
  const summary = {} as TableSummary;
  for (const name of SUMMARY_FIELDS) {
    summary[name] = view.getInt32(p, true);
    p += 4;
  }
  const html = decoder.decode(htmlBytes);
  const rows = u32();
  const widths: number[] = new Array(rows);
  let cells = 0;
  for (let i = 0; i < rows; i++) cells += widths[i] = u32();
  let lengthAt = p;
  p += cells * 4;
  // All cell texts are decoded at once and cut by their UTF-16 lengths.
  const all = text();
  let at = 0;
  const output: string[][] = new Array(rows);
  for (let i = 0; i < rows; i++) {
    const row: string[] = new Array(widths[i]);
    for (let k = 0; k < row.length; k++) {
      const n = view.getUint32(lengthAt, true);
      lengthAt += 4;
      row[k] = all.slice(at, at + n);
      at += n;
    }
    output[i] = row;
  }
  return { html, summary, output };
}

/**
 * Writes a request's JSON text into engine memory (natively, no copy in
 * between); returns its byte length, or an error reply when the request cannot
 * become JSON.
 */
function writeRequest(engine: TableEngineInstance, request: unknown): number | TableError {
  const parts = encodedParts(request);
  if (parts) {
    const total = parts.reduce((n, p) => n + p.length, 0);
    const input = engine.inputBuffer(total);
    let at = 0;
    for (const part of parts) {
      input.set(part, at);
      at += part.length;
    }
    return total;
  }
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

/**
 * One worker's engine state: the alignment of the last "diff" request is kept
 * for "render" requests.
 */
export class TableSession {
  private engine: TableEngineInstance | null = null;

  constructor(private readonly module: TableEngineModule) {}

  answer(request: unknown): TableReply {
    this.engine ??= new this.module.TableEngine();
    const length = writeRequest(this.engine, request);
    if (typeof length !== 'number') return length;
    this.engine.runBinaryReply(length);
    const reply = decodeReply(this.engine.replyBuffer(), this.engine.htmlBuffer());
    this.engine.releaseReply();
    return reply;
  }

  /** The same with the reply as JSON text. */
  answerJson(request: unknown): TableReply {
    this.engine ??= new this.module.TableEngine();
    const length = writeRequest(this.engine, request);
    if (typeof length !== 'number') return length;
    this.engine.run(length);
    const reply = decoder.decode(this.engine.replyBuffer());
    this.engine.releaseReply();
    return JSON.parse(reply) as TableReply;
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

/** Worker reply: the reply record plus the number of the request it answers. */
export type WorkerReply = { id: number } & TableReply;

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
  private pending: { id: number; resolve: (r: TableReply | typeof SUPERSEDED) => void } | null =
    null;
  private worker: WorkerLike;
  private failed = false;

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
      if (!this.pending || reply?.id !== this.pending.id) return;
      const { id: _id, ...record } = reply;
      this.settle(record as TableReply);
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
    return new Promise((resolve) => {
      this.pending = { id, resolve };
      try {
        const buffers = (encodedParts(request) ?? []).map((p) => p.buffer as ArrayBuffer);
        const transfer = [...new Set(buffers)];
        this.worker.postMessage({ ...request, id }, transfer);
      } catch (e) {
        // Tables that cannot be cloned never reach the worker.
        this.settle({ t: 'e', d: e instanceof Error ? e.message : String(e) });
      }
    });
  }
}

/** Starts the background worker (kept by the caller for the application's life). */
export function startTableDiffClient(): TableDiffClient {
  const start = () =>
    new Worker(new URL('./table-diff.worker.ts', import.meta.url), { type: 'module' });
  return new TableDiffClient(start(), start);
}

/** Schema-row labels of the HTML form, as the tool shows them. */
export function labelSchemaRow(result: TableResult): TableResult {
  const html = result.html;
  const spec = html.indexOf('<tr class="spec">');
  if (spec < 0) return result;
  const specEnd = html.indexOf('</tr>', spec);
  const cellPattern = /<(td|th)((?: class="[^"]*")?)>([^<]*)<\/\1>/g;
  const unescape = (s: string) =>
    s.replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&amp;/g, '&');
  const escape = (s: string) =>
    s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
  const withMove = (cls: string) => (cls ? cls.replace(/"$/, ' move"') : ' class="move"');

  const moved = new Set<number>();
  let index = 0;
  const specRow = html.slice(spec, specEnd).replace(cellPattern, (all, tag, cls, raw) => {
    const i = index++;
    if (i < 2) return all;
    const text = unescape(raw);
    let label: string;
    let move = true;
    let m: RegExpMatchArray | null;
    if (text === '+++') [label, move] = ['Added', false];
    else if (text === '---') [label, move] = ['Removed', false];
    else if (text === ':') label = 'Moved';
    else if ((m = text.match(/^:\((.*)\)$/s))) label = `Moved \u00b7 Renamed from ${m[1]}`;
    else if ((m = text.match(/^\((.*)\)$/s))) label = `Renamed from ${m[1]}`;
    else return all;
    if (move) moved.add(i);
    return `<${tag}${move ? withMove(cls) : cls}>${escape(label)}</${tag}>`;
  });

  let rest = html.slice(specEnd);
  const header = rest.indexOf('<tr class="header">');
  if (header >= 0 && moved.size > 0) {
    const headerEnd = rest.indexOf('</tr>', header);
    index = 0;
    const headerRow = rest
      .slice(header, headerEnd)
      .replace(cellPattern, (all, tag, cls, raw) =>
        moved.has(index++) ? `<${tag}${withMove(cls)}>${raw}</${tag}>` : all,
      );
    rest = rest.slice(0, header) + headerRow + rest.slice(headerEnd);
  }
  return { ...result, html: html.slice(0, spec) + specRow + rest };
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
