// Module worker for table alignment and cell diff. Messages are request
// records with the sender's number ({id, type, ...}); replies are encoded reply
// records (table-reply.ts) with the number of the request they answer. Requests that arrive while the
// worker is busy are queued, and those a later request supersedes are skipped.
// A streamed "diff" takes its tables in from "slice" messages as they come.

import { SliceRouter } from './slice-router';
import {
  loadTableEngine,
  requestsToRun,
  TableSession,
  warmTableEngine,
  type DiffStream,
  type EncodedReply,
  type NumberedRequest,
  type SliceMessage,
  type WorkerReply,
} from './table-engine';

// The engine loads and warms up while the tables are still being read; a
// failure here is met again (and reported) by the first request.
void loadTableEngine()
  .then((module) => warmTableEngine(module))
  .catch(() => {});

let queue: NumberedRequest[] = [];
let draining = false;
let session: TableSession | null = null;
const slices = new SliceRouter();

const streamOf = (request: unknown): DiffStream | null => {
  const r = request as { type?: unknown; stream?: DiffStream } | null;
  return r?.type === 'diff' && r.stream && typeof r.stream === 'object' ? r.stream : null;
};

async function answer(current: TableSession, id: number, request: unknown): Promise<EncodedReply> {
  const stream = streamOf(request);
  if (!stream) return current.answerEncoded(request);
  const intake = current.beginStream(stream);
  const failure = await slices.run(id, intake);
  return failure === null ? current.answerIntake(intake) : { t: 'e', d: failure };
}

async function drain(): Promise<void> {
  if (draining) return;
  draining = true;
  try {
    session ??= new TableSession(await loadTableEngine());
    while (queue.length > 0) {
      const batch = requestsToRun(queue);
      slices.forget(queue.filter((r) => !batch.includes(r)).map((r) => r.id));
      queue = [];
      for (const { id, request } of batch) {
        let reply: WorkerReply;
        try {
          reply = { ...(await answer(session, id, request)), id };
        } catch (e) {
          reply = { t: 'e', d: e instanceof Error ? e.message : String(e), id };
        }
        // The cell sources go without copying.
        const transfer =
          'sources' in reply
            ? [reply.widths.buffer, reply.sources.buffer, reply.rowStyles.buffer]
            : [];
        self.postMessage(reply, { transfer });
      }
      // Let messages that arrived meanwhile join the queue.
      await new Promise((resolve) => setTimeout(resolve, 0));
    }
  } catch (e) {
    const message = e instanceof Error ? e.message : String(e);
    for (const { id } of queue) self.postMessage({ t: 'e', d: message, id });
    queue = [];
  } finally {
    draining = false;
  }
}

self.onmessage = (event: MessageEvent<unknown>) => {
  const data = event.data as { id?: unknown } & Record<string, unknown>;
  if (data?.type === 'slice') {
    slices.deliver(data as unknown as SliceMessage);
    return;
  }
  const { id, ...request } = data ?? {};
  // A newer "diff" supersedes a stream still taking its slices in.
  if (request.type === 'diff') slices.abandonOpen();
  queue.push({ id: typeof id === 'number' ? id : 0, request });
  void drain();
};
