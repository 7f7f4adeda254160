// The result table as HTML, drawn row by row from the output rows and the
// styles the engine sends with them, so a long result is never held as one
// HTML text. The whole table reads as the engine's own HTML form.

import type { TableResult } from './table-reply';
import { cellText } from './load/table';

/** Row classes by style code (the engine's RowStyle). */
const ROW_CLASS = ['', 'index', 'spec', 'header', 'gap', 'add', 'remove', 'move', 'modify'];
/** Cell classes by style code (the engine's CellStyle). */
const CELL_CLASS = ['', 'index', 'add', 'remove', 'modify', 'add modify', 'remove modify'];

/** Row style codes the view acts on. */
export const RowStyle = {
  Index: 1,
  Header: 3,
  Add: 5,
  Remove: 6,
  Move: 7,
  Modify: 8,
} as const;

/** Whether a row style belongs in the table's head (column numbers, schema, header). */
function isHeadStyle(style: number): boolean {
  return style >= RowStyle.Index && style <= RowStyle.Header;
}

const SPECIAL = /[&<>]/;

/** Text escaped for HTML ("&", "<" and ">"). */
export function escapeHtml(text: string): string {
  if (!SPECIAL.test(text)) return text;
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

/** Number of rows before the body. */
export function headRowCount(result: TableResult): number {
  const rows = result.styles.rows;
  let n = 0;
  while (n < rows.length && isHeadStyle(rows[n])) n++;
  return n;
}

/**
 * Output row r as one HTML table row; `attributes` are added to its tag, and
 * `index` (already HTML) replaces the first cell's content when given.
 */
export function rowHtml(result: TableResult, r: number, attributes = '', index?: string): string {
  const { styles } = result;
  const row = result.output[r];
  const positions = styles.plain.length;
  const tag = styles.rows[r] === RowStyle.Header ? 'th' : 'td';
  const rowClass = ROW_CLASS[styles.rows[r]] ?? '';
  let out = rowClass ? `<tr class="${rowClass}"${attributes}>` : `<tr${attributes}>`;
  for (let k = 0; k < row.length; k++) {
    const change = styles.changes.get(r * positions + k);
    const cls = CELL_CLASS[(change === undefined ? styles.plain : styles.changed)[k] ?? 0];
    const content =
      k === 0 && index !== undefined ? index : (change ?? escapeHtml(cellText(row[k])));
    out += cls ? `<${tag} class="${cls}">${content}</${tag}>` : `<${tag}>${content}</${tag}>`;
  }
  return out + '</tr>';
}

/** Opening of the table and its head rows, up to and with the body's opening tag. */
export function headHtml(result: TableResult): string {
  const n = headRowCount(result);
  let out = '<table>\n<thead>\n';
  for (let r = 0; r < n; r++) out += rowHtml(result, r) + '\n';
  return out + '</thead>\n<tbody>\n';
}

export const FOOT_HTML = '</tbody>\n</table>\n';

/** The whole table as HTML with the schema row labelled, as exported. */
export function shownResultHtml(result: TableResult): string {
  return labelSchemaRows(resultHtml(result));
}

/** The whole table as HTML (for exports; the view draws rows as they come into sight). */
export function resultHtml(result: TableResult): string {
  const parts = [headHtml(result)];
  for (let r = headRowCount(result); r < result.output.length; r++) {
    parts.push(rowHtml(result, r) + '\n');
  }
  parts.push(FOOT_HTML);
  return parts.join('');
}

/**
 * The schema row's marks written as the tool shows them ("Added", "Moved",
 * "Renamed from …"), in a table's HTML or its head; moved columns' header
 * cells get the "move" class too.
 */
export function labelSchemaRows(html: string): string {
  const spec = html.indexOf('<tr class="spec">');
  if (spec < 0) return html;
  const specEnd = html.indexOf('</tr>', spec);
  const cellPattern = /<(td|th)((?: class="[^"]*")?)>([^<]*)<\/\1>/g;
  const unescape = (s: string) =>
    s.replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&amp;/g, '&');
  const withMove = (cls: string) => (cls ? cls.replace(/"$/, ' move"') : ' class="move"');

  const moved = new Set<number>();
  let index = 0;
  const specRow = html.slice(spec, specEnd).replace(cellPattern, (all, tag, cls, raw) => {
    const i = index++;
    if (i < 2) return all;
    const text = unescape(raw);
    let label: string;
    let move = true;
    let m: RegExpMatchArray | null;
    if (text === '+++') [label, move] = ['Added', false];
    else if (text === '---') [label, move] = ['Removed', false];
    else if (text === ':') label = 'Moved';
    else if ((m = text.match(/^:\((.*)\)$/s))) label = `Moved \u00b7 Renamed from ${m[1]}`;
    else if ((m = text.match(/^\((.*)\)$/s))) label = `Renamed from ${m[1]}`;
    else return all;
    if (move) moved.add(i);
    return `<${tag}${move ? withMove(cls) : cls}>${escapeHtml(label)}</${tag}>`;
  });

  let rest = html.slice(specEnd);
  const header = rest.indexOf('<tr class="header">');
  if (header >= 0 && moved.size > 0) {
    const headerEnd = rest.indexOf('</tr>', header);
    index = 0;
    const headerRow = rest
      .slice(header, headerEnd)
      .replace(cellPattern, (all, tag, cls, raw) =>
        moved.has(index++) ? `<${tag}${withMove(cls)}>${raw}</${tag}>` : all,
      );
    rest = rest.slice(0, header) + headerRow + rest.slice(headerEnd);
  }
  return html.slice(0, spec) + specRow + rest;
}
