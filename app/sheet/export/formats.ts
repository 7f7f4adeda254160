import type { TableResult } from '../table-engine';
import { exportCsv } from './csv-export';
import { exportHtml, type HtmlExportContext } from './html-export';
import { exportOds } from './ods-export';
import { exportXlsx } from './xlsx-export';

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
  switch (format) {
    case 'csv':
      return exportCsv(result);
    case 'xlsx':
      return exportXlsx(result);
    case 'ods':
      return exportOds(result);
    case 'html':
      return exportHtml(result, context);
  }
}
