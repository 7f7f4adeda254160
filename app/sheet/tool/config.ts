// The configuration record each route hands the sheet tool.

import type { SheetExportFormat } from '../export';
import type { SheetTool } from '../load';

export interface SheetToolConfig {
  tool: SheetTool;
  reportName: 'CSV' | 'Excel';
  accept: string;
  mimeType: string;
  samples: readonly [string, string];
  dropLabels: { original: string; modified: string };
  exportFormats: readonly SheetExportFormat[];
  shareLanguage: 'csv' | 'xlsx';
  headerToggle: boolean;
  importFileType?: 'spreadsheet';
}

export const CSV_CONFIG: SheetToolConfig = {
  tool: 'csv',
  reportName: 'CSV',
  accept: '.csv,.txt',
  mimeType: 'text/csv',
  samples: ['/samples/customers_v1.csv', '/samples/customers_v2.csv'],
  dropLabels: { original: 'Drop original CSV here', modified: 'Drop modified CSV here' },
  exportFormats: ['csv', 'xlsx', 'html'],
  shareLanguage: 'csv',
  headerToggle: false,
};

export const EXCEL_CONFIG: SheetToolConfig = {
  tool: 'excel',
  reportName: 'Excel',
  accept: '.xlsx,.xls,.xlt,.xla,.xlsm,.xlsb,.ods,.fods,.csv,.txt,.prn,.sylk,.rtf,.dbf,.dif',
  mimeType: 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet',
  samples: ['/samples/inventory_v1.xlsx', '/samples/inventory_v2.xlsx'],
  dropLabels: {
    original: 'Drop original workbook here',
    modified: 'Drop modified workbook here',
  },
  exportFormats: ['xlsx', 'ods', 'csv', 'html'],
  shareLanguage: 'xlsx',
  headerToggle: true,
  importFileType: 'spreadsheet',
};

/** Menu labels of the export formats. */
export const EXPORT_LABELS: Record<SheetExportFormat, string> = {
  csv: 'CSV',
  xlsx: 'Excel (.xlsx)',
  ods: 'OpenDocument (.ods)',
  html: 'HTML (.html)',
};
