import type { TableResult } from '../table-engine';
import type { ExportFile } from './formats';

/** "comparison.ods": one sheet "Comparison" with the cell values. */
export async function exportOds(result: TableResult): Promise<ExportFile> {
  void result;
  throw new Error('not ready');
}
