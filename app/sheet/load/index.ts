/**
 * Where a side's table comes from: CSV text, workbook files (encrypted ones
 * included), the empty starter table, shares and the text form of a table.
 */
export type { TableCell, TableData } from '../table-engine';
export { parseCsv, csvTextOfTable, readCsvBytes } from './csv';
export {
  pauseFilling,
  tableFacts,
  tableFilled,
  tableFilledLater,
  wholeTable,
} from './filling-table';
export { starterTable, tableHasContent, cellText, decodeJsonTable } from './table';
export { serialDateText } from './serial-date';
export { sheetTable, sheetNames, workbookHasFormulas, type SheetWorkbook } from './workbook';
export { readWorkbook, type ReadWorkbookResult } from './read-workbook';
export {
  readSideFile,
  readErrorMessage,
  encodeShare,
  decodeShare,
  type SheetTool,
  type SideFileResult,
  type ReadSideOptions,
} from './side-file';
export { passwordProtectedMessage, type AskPassword } from '../../office/open-encrypted';
