// The result table as the table view shows it: head and foot as HTML, body
// rows drawn when they come into sight. Body rows with a row id carry
// data-row, and their index cell a comment mark before the label.

import {
  FOOT_HTML,
  RowStyle,
  escapeHtml,
  headHtml,
  headRowCount,
  labelSchemaRows,
  rowHtml,
} from '../../result-html';
import type { TableResult } from '../../table-reply';
import type { TableCell } from '../../table-engine';
import { cellText } from '../../load/table';
import { rowIdOf } from './row-id';

export type RowKind = 'INSERTED' | 'DELETED' | 'REPLACED';

export interface ChangedRow {
  kind: RowKind;
  rowId: number;
}

export interface ShownTable {
  /** Everything before the body rows, */
  head: string;
  /** the number of body rows, */
  rowCount: number;
  /** body row i's markup, */
  row(i: number): string;
  /** and everything after them. */
  foot: string;
  /** Body row position of a row id (undefined when no row has it). */
  rowAt(rowId: number): number | undefined;
  /** Body rows with a row id. */
  shownRows: number;
  /** Rows of kind added, removed, changed or moved, in table order. */
  changed: ChangedRow[];
}

const KIND_OF_STYLE: Record<number, RowKind> = {
  [RowStyle.Add]: 'INSERTED',
  [RowStyle.Remove]: 'DELETED',
  [RowStyle.Modify]: 'REPLACED',
  [RowStyle.Move]: 'REPLACED',
};

/** The table as shown, its schema row labelled and its columns of the given widths. */
export function decorateTable(result: TableResult, widths: readonly number[] = []): ShownTable {
  const first = headRowCount(result);
  // Row ids by body position (NaN for none): doubles, since ids pass 2^31.
  const ids = new Float64Array(Math.max(0, result.output.length - first));
  const changed: ChangedRow[] = [];
  let shownRows = 0;
  for (let i = 0; i < ids.length; i++) {
    const id = rowIdOf(cellText(result.output[first + i][0]));
    ids[i] = id ?? NaN;
    if (id === null) continue;
    shownRows++;
    const kind = KIND_OF_STYLE[result.styles.rows[first + i]];
    if (kind) changed.push({ kind, rowId: id });
  }
  const rowAt = (rowId: number): number | undefined => {
    const at = ids.indexOf(rowId);
    return at < 0 ? undefined : at;
  };
  const row = (i: number): string => {
    const r = first + i;
    const id = ids[i];
    if (Number.isNaN(id)) return rowHtml(result, r);
    const label = escapeHtml(cellText(result.output[r][0]));
    const index = `<span class="jx-mark"></span><span class="jx-label">${label}</span>`;
    return rowHtml(result, r, ` data-row="${id}"`, index);
  };
  return {
    head: withColumnWidths(labelSchemaRows(headHtml(result)), widths),
    rowCount: ids.length,
    row,
    foot: FOOT_HTML,
    rowAt,
    shownRows,
    changed,
  };
}

const SAMPLE_ROWS = 3000;

/**
 * Fixed column widths for the shown columns (the action column is hidden), from the
 * longest text of each column; a fixed layout spares the browser measuring every cell.
 */
export function columnWidthsOf(
  output: readonly (readonly TableCell[])[],
  charWidth = 7.4,
): number[] {
  const longest: number[] = [];
  const n = Math.min(output.length, SAMPLE_ROWS);
  for (let r = 0; r < n; r++) {
    const row = output[r];
    // Schema cells are shown as longer labels ("Moved · Renamed from …").
    const slack = row[1] === '!' ? 16 : 0;
    for (let c = 0; c < row.length; c++) {
      if (c === 1) continue;
      const text = cellText(row[c]);
      const len = text.length + (text ? slack : 0);
      if (!(len <= (longest[c] ?? -1))) longest[c] = len;
    }
  }
  const widths: number[] = [];
  for (let c = 0; c < longest.length; c++) {
    if (c === 1) continue;
    // Padding; index cells also hold the comment mark (1.2em and its margin, wider with a count).
    const extra = c === 0 ? 48 : 22;
    widths.push(Math.round(Math.min(480, Math.max(48, (longest[c] ?? 0) * charWidth + extra))));
  }
  return widths;
}

/** The table with a fixed layout: a colgroup of the given widths and the total width. */
export function withColumnWidths(html: string, widths: readonly number[]): string {
  if (!html.startsWith('<table>') || widths.length === 0) return html;
  const total = widths.reduce((a, b) => a + b, 0);
  const cols = widths.map((w) => `<col style="width:${w}px">`).join('');
  return (
    `<table class="jx-fixed" style="width:${total}px"><colgroup>${cols}</colgroup>` +
    html.slice('<table>'.length)
  );
}
