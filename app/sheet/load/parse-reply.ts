/**
 * A parse outcome as worker messages: a large table's rows come in several
 * messages before the outcome itself, so that the page reads each one in a
 * short task instead of one long copy.
 */
import type { TableData } from '../table-engine';
import type { ParseOutcome } from './parse-job';

export type ParseMessage = { id: number; rows: TableData } | ({ id: number } & ParseOutcome);

/** The messages for one outcome; the last carries the outcome with the last rows. */
export function replyMessages(id: number, outcome: ParseOutcome, rowsPerMessage = 4000) {
  const messages: ParseMessage[] = [];
  if (!outcome.ok || !('table' in outcome)) return [{ id, ...outcome }];
  const { table } = outcome;
  let at = 0;
  for (; table.length - at > rowsPerMessage; at += rowsPerMessage) {
    messages.push({ id, rows: table.slice(at, at + rowsPerMessage) });
  }
  messages.push({ id, ok: true, table: at === 0 ? table : table.slice(at) });
  return messages;
}

/** Gathers one job's messages; gives the outcome once its last message came. */
export class ReplyCollector {
  private rows: TableData = [];

  constructor(private readonly id: number) {}

  add(message: ParseMessage): ParseOutcome | null {
    if (message.id !== this.id) return null;
    if ('rows' in message) {
      for (const row of message.rows) this.rows.push(row);
      return null;
    }
    const { id: _id, ...outcome } = message;
    if (!outcome.ok || !('table' in outcome) || this.rows.length === 0) return outcome;
    for (const row of outcome.table) this.rows.push(row);
    return { ok: true, table: this.rows };
  }
}
