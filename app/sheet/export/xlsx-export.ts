import type { TableResult } from '../table-engine';
import type { ExportFile } from './formats';

/** "comparison.xlsx": one sheet "Comparison", every cell as text with its fill, colour and weight. */
export async function exportXlsx(result: TableResult): Promise<ExportFile> {
  void result;
  throw new Error('not ready');
}
