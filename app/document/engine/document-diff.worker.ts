// Module worker of the document comparison: answers each numbered request
// with a reply carrying the same number.

import type { WorkerReply, WorkerRequest } from './client';
import { compareWith, keepWith, loadDocumentEngine } from './document-engine';

async function answer(message: WorkerRequest): Promise<WorkerReply> {
  const id = message.id;
  if (message.type === 'filter') {
    try {
      return {
        id,
        type: 'filter',
        keep: keepWith(await loadDocumentEngine(), message.tokens, message.ignore),
      };
    } catch (e) {
      return { id, type: 'filter', error: e instanceof Error ? e.message : String(e) };
    }
  }
  try {
    return { id, type: 'compare', reply: compareWith(await loadDocumentEngine(), message.request) };
  } catch (e) {
    // The engine could not be loaded.
    return {
      id,
      type: 'compare',
      reply: { t: 'e', d: e instanceof Error ? e.message : String(e) },
    };
  }
}

self.onmessage = (event: MessageEvent<unknown>) => {
  const message = event.data as WorkerRequest | null;
  if (typeof message !== 'object' || message === null || typeof message.id !== 'number') return;
  void answer(message).then((reply) => self.postMessage(reply));
};
