/** The parsing jobs that may run in a background worker: CSV files and workbook bytes. */
import type { TableData } from '../table-engine';
import { readCsvBytes } from './csv';
import { bytesOf, type CsvSource } from './csv-reply';
import { parseWorkbookBytes, type SheetWorkbook } from './workbook';

export type ParseJob =
  | { kind: 'csv'; name: string; bytes: Uint8Array }
  | { kind: 'workbook'; name: string; bytes: Uint8Array };

/** A job as handed over: a CSV job may carry the file itself instead of its bytes. */
export type SourceJob = ParseJob | { kind: 'csv'; name: string; bytes: CsvSource };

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

/** Runs one job here, reading its file first when it has one. */
export async function runParseJobHere(job: SourceJob): Promise<ParseOutcome> {
  let bytes: Uint8Array;
  try {
    bytes = await bytesOf(job.bytes);
  } catch (error) {
    return { ok: false, error: error instanceof Error ? error.message : String(error) };
  }
  return runParseJob({ ...job, bytes } as ParseJob);
}
