import type { TableResult } from '../table-engine';
import type { ExportFile } from './formats';

/** "comparison.csv": the output rows as CSV text (keeps "->"). */
export function exportCsv(result: TableResult): ExportFile {
  void result;
  throw new Error('not ready');
}
