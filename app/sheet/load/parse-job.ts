/** The parsing jobs that may run in a background worker: CSV bytes and workbook bytes. */
import type { TableData } from '../table-engine';
import { readCsvBytes } from './csv';
import { parseWorkbookBytes, type SheetWorkbook } from './workbook';

export type ParseJob =
  | { kind: 'csv'; name: string; bytes: Uint8Array }
  | { kind: 'workbook'; name: string; bytes: Uint8Array };

export type ParseOutcome =
  | { ok: true; table: TableData }
  | { ok: true; workbook: SheetWorkbook }
  | { ok: false; error: string };

/** Runs one job; failures become an outcome, never an exception. */
export function runParseJob(job: ParseJob): ParseOutcome {
  try {
    if (job.kind === 'csv') return { ok: true, table: readCsvBytes(job.bytes) };
    return { ok: true, workbook: parseWorkbookBytes(job.bytes, job.name) };
  } catch (error) {
    return { ok: false, error: error instanceof Error ? error.message : String(error) };
  }
}
