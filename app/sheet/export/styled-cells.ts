/** The result's HTML table read back into rows of styled cells (for the workbook exports). */
export interface StyledCell {
  value: string;
  fontWeight?: 'bold';
  /** "#rrggbb" */
  backgroundColor?: string;
  /** "#rrggbb" */
  textColor?: string;
}

export function styledCellTable(html: string): StyledCell[][] {
  void html;
  throw new Error('not ready');
}
