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
  if (bodyAt < 0) return { html, shownRows: 0, changed: [] };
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
  return { html: html.slice(0, bodyAt) + body, shownRows, changed };
}
