// The page's side of the history writer worker.

import type { TableData } from '../../table-engine';
import { tableChunks } from './table-chunks';

export interface HistoryWrite {
  seq: number;
  tool: 'csv' | 'excel';
  id?: string;
  originalFileName?: string;
  modifiedFileName?: string;
  original: string[];
  modified: string[];
  annotations: unknown[];
}

export type HistoryWriteReply = { seq: number; id: string } | { seq: number; error: string };

export interface SheetHistoryRecord {
  id?: string;
  originalFileName?: string;
  modifiedFileName?: string;
  original: TableData;
  modified: TableData;
  annotations: unknown[];
}

let worker: Worker | null = null;
let seq = 0;
const waiting = new Map<number, (reply: HistoryWriteReply) => void>();

function writer(): Worker {
  if (worker) return worker;
  const w = new Worker(new URL('./history-writer.worker.ts', import.meta.url), { type: 'module' });
  w.addEventListener('message', (event: MessageEvent<HistoryWriteReply>) => {
    waiting.get(event.data.seq)?.(event.data);
    waiting.delete(event.data.seq);
  });
  const fail = () => {
    for (const [n, done] of waiting) done({ seq: n, error: 'The history writer stopped.' });
    waiting.clear();
    worker = null;
  };
  w.addEventListener('error', fail);
  w.addEventListener('messageerror', fail);
  worker = w;
  return w;
}

/** Saves a record (new, or under its id); resolves with the record's id. */
export async function saveSheetHistory(
  tool: 'csv' | 'excel',
  record: SheetHistoryRecord,
): Promise<string> {
  const [original, modified] = [
    await tableChunks(record.original),
    await tableChunks(record.modified),
  ];
  const n = ++seq;
  const message: HistoryWrite = {
    seq: n,
    tool,
    id: record.id,
    originalFileName: record.originalFileName,
    modifiedFileName: record.modifiedFileName,
    original,
    modified,
    annotations: record.annotations,
  };
  const reply = await new Promise<HistoryWriteReply>((done) => {
    waiting.set(n, done);
    writer().postMessage(message);
  });
  if ('error' in reply) throw new Error(reply.error);
  return reply.id;
}
