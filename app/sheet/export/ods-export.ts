import type { TableResult } from '../table-engine';
import type { ExportFile } from './formats';
import { styledCellTable } from './styled-cells';
import { shownResultHtml } from '../result-html';

const ODS_TYPE = 'application/vnd.oasis.opendocument.spreadsheet';

/** "comparison.ods": one sheet "Comparison" with the cell values as text. */
export async function exportOds(result: TableResult): Promise<ExportFile> {
  const XLSX = await import('@e965/xlsx');
  const values = styledCellTable(shownResultHtml(result)).map((row) =>
    row.map((cell) => cell.value),
  );
  const sheet = XLSX.utils.aoa_to_sheet(values);
  const workbook = XLSX.utils.book_new();
  XLSX.utils.book_append_sheet(workbook, sheet, 'Comparison');
  const bytes = XLSX.write(workbook, { bookType: 'ods', type: 'array' }) as ArrayBuffer;
  return { blob: new Blob([bytes], { type: ODS_TYPE }), fileName: 'comparison.ods' };
}
