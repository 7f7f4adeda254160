// Large tables cross to a worker as JSON text made in slices, so that no single
// task on the page's thread copies the whole table.

import type { TableData } from '../../table-engine';

export const CHUNK_ROWS = 4000;

const pause = () => new Promise<void>((done) => setTimeout(done, 0));

/** The table as JSON texts of consecutive row slices (each a JSON array of rows). */
export async function tableChunks(table: TableData, rows = CHUNK_ROWS): Promise<string[]> {
  const out: string[] = [];
  for (let at = 0; at < table.length; at += rows) {
    out.push(JSON.stringify(table.slice(at, at + rows)));
    if (at + rows < table.length) await pause();
  }
  return out;
}

/** The table back from its slices. */
export function joinChunks(chunks: readonly string[]): TableData {
  const table: TableData = [];
  for (const chunk of chunks) {
    for (const row of JSON.parse(chunk) as TableData) table.push(row);
  }
  return table;
}
