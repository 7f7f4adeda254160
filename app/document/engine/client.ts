// The view's side of the document comparison worker. One comparison is
// pending at a time: a new one rejects the older one with "superseded" and its
// late reply is dropped. A worker that fails (it did not load, or it crashed)
// settles what is pending with an error reply, and the next request goes to a
// fresh worker.

import type { CompareReply, CompareRequest, IgnoreOptions, WordToken } from './types';

/** Messages to the worker, each with the sender's request number. */
export type WorkerRequest =
  | { id: number; type: 'compare'; request: CompareRequest }
  | { id: number; type: 'filter'; tokens: WordToken[]; ignore: IgnoreOptions };

/** Replies from the worker, with the number of the request they answer. */
export type WorkerReply =
  | { id: number; type: 'compare'; reply: CompareReply }
  | { id: number; type: 'filter'; keep?: number[]; error?: string };

/** The parts of a worker the client uses. */
export interface WorkerLike {
  postMessage(message: unknown): void;
  addEventListener(type: 'message', listener: (event: { data: unknown }) => void): void;
  addEventListener(type: 'error' | 'messageerror', listener: (event: unknown) => void): void;
  terminate?(): void;
}

const SUPERSEDED = 'superseded';

/** True for the rejection of a comparison that a newer one replaced. */
export function isSuperseded(error: unknown): boolean {
  return error instanceof Error && error.message === SUPERSEDED;
}

function failureText(type: string, event: unknown): string {
  const message = (event as { message?: unknown } | null)?.message;
  if (typeof message === 'string' && message !== '') return `document worker failed: ${message}`;
  return type === 'messageerror'
    ? 'document worker failed: a reply could not be read'
    : 'document worker failed to load or stopped';
}

interface Pending {
  type: 'compare' | 'filter';
  resolve: (reply: WorkerReply) => void;
  reject: (error: Error) => void;
}

export class DocumentDiffClient {
  private nextId = 1;
  private pending = new Map<number, Pending>();
  private compareId = 0;
  private worker: WorkerLike | null = null;
  private failed = false;

  constructor(private readonly start: () => WorkerLike) {}

  /** Aligns the two documents; rejects with "superseded" when a newer comparison is posted. */
  compare(request: CompareRequest): Promise<CompareReply> {
    const older = this.pending.get(this.compareId);
    if (older) {
      this.pending.delete(this.compareId);
      older.reject(new Error(SUPERSEDED));
    }
    const id = this.nextId++;
    this.compareId = id;
    return this.post({ id, type: 'compare', request }).then((reply) =>
      reply.type === 'compare' ? reply.reply : { t: 'e', d: 'unexpected reply' },
    );
  }

  /**
   * Indices of the tokens that stay after the header/footer and footnote
   * filters: the lists a comparison with the same `ignore` aligns.
   */
  async filterTokens(tokens: WordToken[], ignore: IgnoreOptions): Promise<number[]> {
    if (!ignore.headersFooters && !ignore.footnotes) return tokens.map((_, i) => i);
    const reply = await this.post({ id: this.nextId++, type: 'filter', tokens, ignore });
    if (reply.type !== 'filter' || !reply.keep)
      throw new Error(reply.type === 'filter' && reply.error ? reply.error : 'filter failed');
    return reply.keep;
  }

  /** Stops the worker; pending requests get an error reply. */
  close(): void {
    this.worker?.terminate?.();
    this.worker = null;
    this.failAll('document worker closed');
  }

  private post(message: WorkerRequest): Promise<WorkerReply> {
    const worker = this.ensureWorker();
    return new Promise<WorkerReply>((resolve, reject) => {
      this.pending.set(message.id, { type: message.type, resolve, reject });
      try {
        worker.postMessage(message);
      } catch (e) {
        // Records that cannot be cloned never reach the worker.
        this.settleError(message.id, e instanceof Error ? e.message : String(e));
      }
    });
  }

  private ensureWorker(): WorkerLike {
    if (this.worker && !this.failed) return this.worker;
    this.worker?.terminate?.();
    const worker = this.start();
    this.worker = worker;
    this.failed = false;
    worker.addEventListener('message', (event) => {
      if (worker !== this.worker) return;
      const reply = event.data as WorkerReply | null;
      const id = reply?.id;
      if (typeof id !== 'number') return;
      const pending = this.pending.get(id);
      if (!pending) return; // superseded or already settled
      this.pending.delete(id);
      pending.resolve(reply as WorkerReply);
    });
    worker.addEventListener('error', (event) => {
      if (worker !== this.worker) return;
      this.failed = true;
      this.failAll(failureText('error', event));
    });
    worker.addEventListener('messageerror', (event) => {
      if (worker !== this.worker) return;
      this.failAll(failureText('messageerror', event));
    });
    return worker;
  }

  private settleError(id: number, message: string): void {
    const pending = this.pending.get(id);
    if (!pending) return;
    this.pending.delete(id);
    pending.resolve(
      pending.type === 'compare'
        ? { id, type: 'compare', reply: { t: 'e', d: message } }
        : { id, type: 'filter', error: message },
    );
  }

  private failAll(message: string): void {
    for (const id of [...this.pending.keys()]) this.settleError(id, message);
  }
}

/** Starts the client; the worker itself starts with the first request and is kept. */
export function startDocumentDiffClient(): DocumentDiffClient {
  return new DocumentDiffClient(
    () => new Worker(new URL('./document-diff.worker.ts', import.meta.url), { type: 'module' }),
  );
}
