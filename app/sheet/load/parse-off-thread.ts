/** Runs a parse job in a background worker where one can start, else in this thread. */
import { runParseJob, type ParseJob, type ParseOutcome } from './parse-job';
import { outcomeOf, type ParseMessage } from './parse-reply';

interface WorkerLike {
  postMessage(message: unknown): void;
  addEventListener(type: string, listener: (event: MessageEvent) => void): void;
  terminate(): void;
}

export type WorkerFactory = (kind: ParseJob['kind']) => WorkerLike | null;

function browserWorker(kind: ParseJob['kind']): WorkerLike | null {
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
 * crashes does not lose the job: it runs here instead.
 */
export function parseOffThread(
  job: ParseJob,
  start: WorkerFactory = browserWorker,
): Promise<ParseOutcome> {
  const worker = start(job.kind);
  if (!worker) return Promise.resolve(runParseJob(job));
  const id = nextId++;
  return new Promise((resolve) => {
    let settled = false;
    const finish = (outcome: () => ParseOutcome | Promise<ParseOutcome>) => {
      if (settled) return;
      settled = true;
      worker.terminate();
      resolve(outcome());
    };
    worker.addEventListener('message', (event) => {
      const message = event.data as ParseMessage;
      if (message?.id === id) finish(() => outcomeOf(message));
    });
    worker.addEventListener('error', () => finish(() => runParseJob(job)));
    worker.addEventListener('messageerror', () => finish(() => runParseJob(job)));
    worker.postMessage({ id, ...job });
  });
}
