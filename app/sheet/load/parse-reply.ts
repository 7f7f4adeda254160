/**
 * A parse outcome as one worker message. A CSV table travels as its layout (typed
 * arrays of offsets and the file's bytes, transferred); the page decodes the text and makes the table's rows as they are needed (filling-table).
 */
import type { TableData } from '../table-engine';
import { makeRows, type CsvLayout } from './csv-layout';
import { csvReply, csvTextOfReply, type CsvReply } from './csv-reply';
import { fillingTable } from './filling-table';
import { nextTask } from './next-task';
import { runParseJob, type ParseJob, type ParseOutcome } from './parse-job';

export type ParseMessage = ({ id: number } & ParseOutcome) | CsvReply;

/** A worker's answer to a job, with the buffers to transfer. */
export function replyOf(
  id: number,
  job: ParseJob,
): { message: ParseMessage; transfer: ArrayBuffer[] } {
  if (job.kind === 'csv') return csvReply(id, job.bytes);
  return { message: { id, ...runParseJob(job) }, transfer: [] };
}

const SLICE_MS = 12;
const CHECK_ROWS = 500;

/**
 * All rows of a layout, built in slices of about 12 ms with the page's turn
 * between them (the clock is read every `checkRows` rows).
 */
export async function rowsOfLayout(
  layout: CsvLayout,
  sliceMs = SLICE_MS,
  checkRows = CHECK_ROWS,
): Promise<TableData> {
  const rows: TableData = [];
  let from = 0;
  while (from < layout.rows) {
    const started = performance.now();
    do {
      const to = Math.min(layout.rows, from + checkRows);
      makeRows(layout, from, to, rows);
      from = to;
    } while (from < layout.rows && performance.now() - started < sliceMs);
    if (from < layout.rows) await nextTask();
  }
  return rows;
}

/** The outcome a message carries; a layout becomes a table whose rows are made as needed. */
export function outcomeOf(message: ParseMessage): ParseOutcome {
  const { id: _id, ...outcome } = message;
  if (!outcome.ok || !('layout' in outcome)) return outcome;
  const layout = { ...outcome.layout, text: csvTextOfReply(outcome) };
  return { ok: true, table: fillingTable(layout) };
}
