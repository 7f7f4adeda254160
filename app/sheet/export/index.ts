/**
 * What the sheet tool writes out: CSV, .xlsx with fills, .ods, standalone HTML,
 * and its history records. Each export gives a Blob and its file name for downloadBlob.
 */
export { styledCellTable, type StyledCell } from './styled-cells';
export { exportCsv } from './csv-export';
export { exportXlsx } from './xlsx-export';
export { exportOds } from './ods-export';
export { exportHtml, type HtmlExportContext } from './html-export';
export {
  exportSheet,
  SHEET_EXPORT_FORMATS,
  type SheetExportFormat,
  type ExportFile,
} from './formats';
export {
  historyStoreName,
  shouldSaveHistory,
  historyData,
  restoreHistory,
  type RestoredSheetComparison,
} from './history';
