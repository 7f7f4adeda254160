// Writes sheet history records to the local database off the page's thread:
// copying two large tables into the database takes seconds.

import { saveComparison } from '../../../store/local-store';
import { joinChunks } from './table-chunks';
import type { HistoryWrite, HistoryWriteReply } from './history-writer';

self.onmessage = async (event: MessageEvent<HistoryWrite>) => {
  const { seq, tool, id, originalFileName, modifiedFileName, original, modified, annotations } =
    event.data;
  let reply: HistoryWriteReply;
  try {
    const saved = await saveComparison(tool, {
      ...(id ? { id } : {}),
      ...(originalFileName ? { originalFileName } : {}),
      ...(modifiedFileName ? { modifiedFileName } : {}),
      data: {
        originalAoa: joinChunks(original) as string[][],
        modifiedAoa: joinChunks(modified) as string[][],
        annotations,
      },
    });
    reply = { seq, id: saved };
  } catch (error) {
    reply = { seq, error: error instanceof Error ? error.message : String(error) };
  }
  self.postMessage(reply);
};
