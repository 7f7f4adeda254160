import type { TableResult } from '../table-engine';
import { csvTextOfTable } from '../load/csv';
import type { ExportFile } from './formats';

/** "comparison.csv": the output rows as CSV text (keeps "->"). */
export function exportCsv(result: TableResult): ExportFile {
  return {
    blob: new Blob([csvTextOfTable(result.output)], { type: 'text/csv' }),
    fileName: 'comparison.csv',
  };
}
