/** Runs a parse job in a background worker where one can start, else in this thread. */
import { runParseJobHere, type ParseOutcome, type SourceJob } from './parse-job';
import { outcomeOf, PartsJoiner, type ParseMessage } from './parse-reply';

interface WorkerLike {
  postMessage(message: unknown): void;
  addEventListener(type: string, listener: (event: MessageEvent) => void): void;
  terminate(): void;
}

export type WorkerFactory = (kind: SourceJob['kind']) => WorkerLike | null;

function browserWorker(kind: SourceJob['kind']): WorkerLike | null {
  if (typeof Worker === 'undefined') return null;
  try {
    // CSV files get a worker of their own: it starts without the workbook reader.
    return kind === 'csv'
      ? new Worker(new URL('./csv.worker.ts', import.meta.url), { type: 'module' })
      : new Worker(new URL('./parse.worker.ts', import.meta.url), { type: 'module' });
  } catch {
    return null;
  }
}

let nextId = 1;

/**
 * One worker per job, ended when it answers. A worker that fails to start or
 * crashes does not lose the job: it runs here instead. A CSV job may carry the file
 * itself, which the worker reads: its bytes are never copied on the page.
 */
export function parseOffThread(
  job: SourceJob,
  start: WorkerFactory = browserWorker,
): Promise<ParseOutcome> {
  const worker = start(job.kind);
  if (!worker) return runParseJobHere(job);
  const id = nextId++;
  return new Promise((resolve) => {
    let settled = false;
    const finish = (outcome: () => ParseOutcome | Promise<ParseOutcome>) => {
      if (settled) return;
      settled = true;
      worker.terminate();
      resolve(outcome());
    };
    const parts = new PartsJoiner();
    worker.addEventListener('message', (event) => {
      const message = event.data as ParseMessage;
      if (message?.id !== id) return;
      if ('part' in message) parts.add(message.part);
      else finish(() => outcomeOf(parts.join(message)));
    });
    worker.addEventListener('error', () => finish(() => runParseJobHere(job)));
    worker.addEventListener('messageerror', () => finish(() => runParseJobHere(job)));
    worker.postMessage({ id, ...job });
  });
}
