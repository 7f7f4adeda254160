import type { TableResult } from '../table-engine';
import type { ExportFile } from './formats';
import { styledCellTable } from './styled-cells';
import { shownResultHtml } from '../result-html';

const XLSX_TYPE = 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet';

const argb = (hex: string) => `FF${hex.slice(1).toUpperCase()}`;

/** "comparison.xlsx": one sheet "Comparison", every cell as text with its fill, colour and weight. */
export async function exportXlsx(result: TableResult): Promise<ExportFile> {
  const { default: ExcelJS } = await import('exceljs');
  const workbook = new ExcelJS.Workbook();
  const sheet = workbook.addWorksheet('Comparison');
  styledCellTable(shownResultHtml(result)).forEach((cells, r) => {
    const row = sheet.getRow(r + 1);
    cells.forEach((styled, c) => {
      const cell = row.getCell(c + 1);
      if (styled.value !== '') cell.value = styled.value;
      if (styled.backgroundColor) {
        cell.fill = {
          type: 'pattern',
          pattern: 'solid',
          fgColor: { argb: argb(styled.backgroundColor) },
        };
      }
      if (styled.textColor || styled.fontWeight) {
        cell.font = {
          ...(styled.fontWeight === 'bold' ? { bold: true } : {}),
          ...(styled.textColor ? { color: { argb: argb(styled.textColor) } } : {}),
        };
      }
    });
    row.commit();
  });
  const buffer = await workbook.xlsx.writeBuffer();
  return { blob: new Blob([buffer], { type: XLSX_TYPE }), fileName: 'comparison.xlsx' };
}
