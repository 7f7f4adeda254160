// The result's HTML table as the table view shows it: body rows with a row id
// carry data-row, and their index cell a comment mark before the label.

import { rowIdOf } from './row-id';

export type RowKind = 'INSERTED' | 'DELETED' | 'REPLACED';

export interface ChangedRow {
  kind: RowKind;
  rowId: number;
}

export interface ShownTable {
  html: string;
  /** The table cut for windowed drawing: everything before the body rows, */
  head: string;
  /** each body row's markup, */
  rows: string[];
  /** and everything after them. */
  foot: string;
  /** Body row position of each row id. */
  rowIndex: Map<number, number>;
  /** Body rows with a row id. */
  shownRows: number;
  /** Rows of kind added, removed, changed or moved, in table order. */
  changed: ChangedRow[];
}

const KIND_OF_CLASS: Record<string, RowKind> = {
  add: 'INSERTED',
  remove: 'DELETED',
  modify: 'REPLACED',
  move: 'REPLACED',
};

const ROW_START = /<tr((?: class="[^"]*")?)><td class="index">([^<]*)<\/td>/g;

export function decorateTable(html: string): ShownTable {
  const bodyAt = html.indexOf('<tbody>');
  if (bodyAt < 0)
    return { html, head: html, rows: [], foot: '', rowIndex: new Map(), shownRows: 0, changed: [] };
  const changed: ChangedRow[] = [];
  let shownRows = 0;
  const body = html.slice(bodyAt).replace(ROW_START, (all, cls: string, label: string) => {
    const id = rowIdOf(label);
    if (id === null) return all;
    shownRows++;
    const classes = cls ? cls.slice(8, -1).split(' ') : [];
    const kind = classes.map((c) => KIND_OF_CLASS[c]).find(Boolean);
    if (kind) changed.push({ kind, rowId: id });
    return (
      `<tr${cls} data-row="${id}"><td class="index">` +
      `<span class="jx-mark"></span><span class="jx-label">${label}</span></td>`
    );
  });
  const decorated = html.slice(0, bodyAt) + body;
  return { html: decorated, ...splitBody(decorated), shownRows, changed };
}

const BODY_OPEN = '<tbody>';
const BODY_CLOSE = '</tbody>';
const DATA_ROW = / data-row="(\d+)"/;

/** Cuts a table's markup into the part before the body rows, the rows and the rest. */
export function splitBody(html: string): Pick<ShownTable, 'head' | 'rows' | 'foot' | 'rowIndex'> {
  const open = html.indexOf(BODY_OPEN);
  const close = html.lastIndexOf(BODY_CLOSE);
  if (open < 0 || close < open) return { head: html, rows: [], foot: '', rowIndex: new Map() };
  const rows: string[] = [];
  const rowIndex = new Map<number, number>();
  const start = open + BODY_OPEN.length;
  let at = html.indexOf('<tr', start);
  while (at >= 0 && at < close) {
    const end = html.indexOf('</tr>', at);
    if (end < 0 || end > close) break;
    const row = html.slice(at, end + 5);
    const id = DATA_ROW.exec(row.slice(0, row.indexOf('>')));
    if (id) rowIndex.set(Number(id[1]), rows.length);
    rows.push(row);
    at = html.indexOf('<tr', end + 5);
  }
  return { head: html.slice(0, start), rows, foot: html.slice(close), rowIndex };
}

const SAMPLE_ROWS = 3000;

/**
 * Fixed column widths for the shown columns (the action column is hidden), from the
 * longest text of each column; a fixed layout spares the browser measuring every cell.
 */
export function columnWidthsOf(output: readonly (readonly string[])[], charWidth = 7.4): number[] {
  const longest: number[] = [];
  const n = Math.min(output.length, SAMPLE_ROWS);
  for (let r = 0; r < n; r++) {
    const row = output[r];
    // Schema cells are shown as longer labels ("Moved · Renamed from …").
    const slack = row[1] === '!' ? 16 : 0;
    for (let c = 0; c < row.length; c++) {
      if (c === 1) continue;
      const len = row[c].length + (row[c] ? slack : 0);
      if (!(len <= (longest[c] ?? -1))) longest[c] = len;
    }
  }
  const widths: number[] = [];
  for (let c = 0; c < longest.length; c++) {
    if (c === 1) continue;
    const extra = c === 0 ? 34 : 22;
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
