/**
 * A parse outcome as one worker message. A CSV table travels as its layout (typed
 * arrays of offsets and the file's bytes, transferred); the page decodes the text and makes the table's rows as they are needed (filling-table).
 */
import type { TableData } from '../table-engine';
import { csvReply, csvTextOfReply, type CsvReply } from './csv-reply';
import { fillingTable } from './filling-table';
import { runParseJob, type ParseJob, type ParseOutcome } from './parse-job';
import type { WorkbookTables } from './workbook';

/** Rows of one sheet of a workbook being answered, sent ahead of the workbook itself. */
export interface RowsPart {
  id: number;
  part: { sheet: number; rows: TableData };
}

export type ParseMessage = ({ id: number } & ParseOutcome) | CsvReply | RowsPart;

const PART_ROWS = 4000;

/**
 * A worker's answer to a job as messages, with the buffers to transfer. A
 * workbook's sheets go `partRows` rows per message ahead of the workbook, so
 * the page reads each slice in a task of its own rather than all in one.
 */
export function repliesOf(
  id: number,
  job: ParseJob,
  partRows = PART_ROWS,
): { message: ParseMessage; transfer: ArrayBuffer[] }[] {
  if (job.kind === 'csv') return [csvReply(id, job.bytes)];
  const outcome = runParseJob(job);
  if (!outcome.ok || !('workbook' in outcome))
    return [{ message: { id, ...outcome }, transfer: [] }];
  const { values, formulas } = outcome.workbook.book as WorkbookTables;
  const parts = values.flatMap((rows, sheet) =>
    Array.from({ length: Math.ceil(rows.length / partRows) }, (_, k) => ({
      message: { id, part: { sheet, rows: rows.slice(k * partRows, (k + 1) * partRows) } },
      transfer: [],
    })),
  );
  const book: WorkbookTables = { values: values.map(() => []), formulas };
  const rest = { ...outcome, workbook: { ...outcome.workbook, book } };
  return [...parts, { message: { id, ...rest }, transfer: [] }];
}

/** Puts the rows parts that came ahead of a workbook back into it. */
export class PartsJoiner {
  private readonly sheets: TableData[] = [];

  add(part: RowsPart['part']): void {
    const rows = (this.sheets[part.sheet] ??= []);
    for (const row of part.rows) rows.push(row);
  }

  join(message: Exclude<ParseMessage, RowsPart>): Exclude<ParseMessage, RowsPart> {
    if (!('ok' in message) || !message.ok || !('workbook' in message)) return message;
    const book = message.workbook.book as WorkbookTables;
    const values = book.values.map((rows, sheet) => this.sheets[sheet] ?? rows);
    return { ...message, workbook: { ...message.workbook, book: { ...book, values } } };
  }
}

/** The outcome a message carries; a layout becomes a table whose rows are made as needed. */
export function outcomeOf(message: Exclude<ParseMessage, RowsPart>): ParseOutcome {
  const { id: _id, ...outcome } = message;
  if (!outcome.ok || !('layout' in outcome)) return outcome;
  const layout = { ...outcome.layout, text: csvTextOfReply(outcome) };
  return { ok: true, table: fillingTable(layout, { packed: outcome.packed }) };
}
