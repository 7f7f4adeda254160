import type { TableResult } from '../table-engine';
import type { HtmlExportContext } from './html-export';

export type SheetExportFormat = 'csv' | 'xlsx' | 'ods' | 'html';

export interface ExportFile {
  blob: Blob;
  fileName: string;
}

/** Formats this module writes, by route, in menu order (the PDF report is built elsewhere). */
export const SHEET_EXPORT_FORMATS = {
  csv: ['csv', 'xlsx', 'html'],
  excel: ['xlsx', 'ods', 'csv', 'html'],
} as const satisfies Record<'csv' | 'excel', readonly SheetExportFormat[]>;

/** Runs one format's writer on a result (with schema-row labels, without comment marks). */
export async function exportSheet(
  format: SheetExportFormat,
  result: TableResult,
  context: HtmlExportContext = {},
): Promise<ExportFile> {
  void format;
  void result;
  void context;
  throw new Error('not ready');
}
