// Module worker for table alignment and cell diff. Messages are request
// records with the sender's number ({id, type, ...}); replies are encoded reply
// records (table-reply.ts) with the number of the request they answer. Requests that arrive while the
// worker is busy are queued, and those a later request supersedes are skipped.

import {
  loadTableEngine,
  requestsToRun,
  TableSession,
  warmTableEngine,
  type NumberedRequest,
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

async function drain(): Promise<void> {
  if (draining) return;
  draining = true;
  try {
    session ??= new TableSession(await loadTableEngine());
    while (queue.length > 0) {
      const batch = requestsToRun(queue);
      queue = [];
      for (const { id, request } of batch) {
        let reply: WorkerReply;
        try {
          reply = { ...session.answerEncoded(request), id };
        } catch (e) {
          reply = { t: 'e', d: e instanceof Error ? e.message : String(e), id };
        }
        // The cell sources go without copying.
        const transfer = 'sources' in reply ? [reply.widths.buffer, reply.sources.buffer] : [];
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
  const { id, ...request } = data ?? {};
  queue.push({ id: typeof id === 'number' ? id : 0, request });
  void drain();
};
