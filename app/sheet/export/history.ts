/** History records of the sheet tool and restoring them. */
import type { TableData } from '../table-engine';
import type { SheetComparisonData, StoredAnnotations } from '../../store/comparison-record';

export function historyStoreName(tool: 'csv' | 'excel'): 'csv-diffs' | 'excel-diffs' {
  return tool === 'csv' ? 'csv-diffs' : 'excel-diffs';
}

/** A record is saved only when both current tables have content. */
export function shouldSaveHistory(original: TableData, modified: TableData): boolean {
  void original;
  void modified;
  throw new Error('not ready');
}

/** The `data` field of a history record. */
export function historyData(
  original: TableData,
  modified: TableData,
  annotations: StoredAnnotations,
): SheetComparisonData {
  void original;
  void modified;
  void annotations;
  throw new Error('not ready');
}

export interface RestoredSheetComparison {
  original: { table: TableData; name: string };
  modified: { table: TableData; name: string };
  annotations: StoredAnnotations;
}

/** Tables (starter table where missing), names and comments of a stored record. */
export function restoreHistory(record: {
  originalFileName?: string;
  modifiedFileName?: string;
  data?: Partial<SheetComparisonData>;
}): RestoredSheetComparison {
  void record;
  throw new Error('not ready');
}
