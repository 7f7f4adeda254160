// One side of the comparison: its table, file name and the workbook it came from.

import { starterTable, tableHasContent, type SheetWorkbook } from '../load';
import type { TableData } from '../table-engine';

export interface SideState {
  name: string;
  aoa: TableData;
  workbook: SheetWorkbook | null;
  sheetIndex: number;
  hasContent: boolean;
  hasFormulas: boolean;
}

export function emptySide(): SideState {
  return loadedSide(starterTable(), '', null, 0);
}

export function loadedSide(
  aoa: TableData,
  name: string,
  workbook: SheetWorkbook | null,
  sheetIndex: number,
  formulas: (workbook: SheetWorkbook) => boolean = () => false,
): SideState {
  let hasFormulas = false;
  if (workbook) {
    try {
      hasFormulas = formulas(workbook);
    } catch {
      hasFormulas = false;
    }
  }
  return { name, aoa, workbook, sheetIndex, hasContent: tableHasContent(aoa), hasFormulas };
}
