/** History records of the sheet tool and restoring them. */
import type { TableData } from '../table-engine';
import type { Aoa, SheetComparisonData, StoredAnnotations } from '../../store/comparison-record';
import { starterTable, tableHasContent } from '../load/table';

export function historyStoreName(tool: 'csv' | 'excel'): 'csv-diffs' | 'excel-diffs' {
  return tool === 'csv' ? 'csv-diffs' : 'excel-diffs';
}

/** A record is saved only when both current tables have content. */
export function shouldSaveHistory(original: TableData, modified: TableData): boolean {
  return tableHasContent(original) && tableHasContent(modified);
}

/** The `data` field of a history record (tables keep their numbers and booleans). */
export function historyData(
  original: TableData,
  modified: TableData,
  annotations: StoredAnnotations,
): SheetComparisonData {
  return {
    originalAoa: original as unknown as Aoa,
    modifiedAoa: modified as unknown as Aoa,
    annotations,
  };
}

export interface RestoredSheetComparison {
  original: { table: TableData; name: string };
  modified: { table: TableData; name: string };
  annotations: StoredAnnotations;
}

function storedTable(value: unknown): TableData {
  return Array.isArray(value) && value.every((row) => Array.isArray(row))
    ? (value as TableData)
    : starterTable();
}

/** Tables (starter table where missing), names and comments of a stored record. */
export function restoreHistory(record: {
  originalFileName?: string;
  modifiedFileName?: string;
  data?: Partial<SheetComparisonData>;
}): RestoredSheetComparison {
  const data = record.data ?? {};
  return {
    original: { table: storedTable(data.originalAoa), name: record.originalFileName ?? '' },
    modified: { table: storedTable(data.modifiedAoa), name: record.modifiedFileName ?? '' },
    annotations: Array.isArray(data.annotations) ? data.annotations : [],
  };
}
