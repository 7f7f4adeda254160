/** The result's HTML table read back into rows of styled cells (for the workbook exports). */
export interface StyledCell {
  value: string;
  fontWeight?: 'bold';
  /** "#rrggbb" */
  backgroundColor?: string;
  /** "#rrggbb" */
  textColor?: string;
}

const MUTED_BACKGROUND = '#f9f9fb';
const MUTED_TEXT = '#5b6472';
const ADDED = '#c0e4d9';
const REMOVED = '#ffd4d9';
const CHANGED = '#ffe9a8';

const ROW = /<tr(?:\s+class="([^"]*)")?[^>]*>([\s\S]*?)<\/tr>/g;
const CELL = /<(td|th)(?:\s+class="([^"]*)")?[^>]*>([\s\S]*?)<\/\1>/g;

const ENTITIES: Record<string, string> = {
  amp: '&',
  lt: '<',
  gt: '>',
  quot: '"',
  apos: "'",
  nbsp: '\u00a0',
};

function cellValue(inner: string): string {
  return inner
    .replace(/<[^>]*>/g, '')
    .replace(/&(#x[0-9a-f]+|#\d+|[a-z]+);/gi, (all, name: string) => {
      if (name[0] === '#') {
        const code =
          name[1] === 'x' || name[1] === 'X' ? parseInt(name.slice(2), 16) : Number(name.slice(1));
        return Number.isFinite(code) ? String.fromCodePoint(code) : all;
      }
      return ENTITIES[name.toLowerCase()] ?? all;
    })
    .trim();
}

function styled(
  value: string,
  tag: string,
  cellClasses: string[],
  rowClasses: string[],
): StyledCell {
  const cell: StyledCell = { value };
  const has = (name: string) => cellClasses.includes(name);
  const rowHas = (name: string) => rowClasses.includes(name);
  const header = tag === 'th' || has('header') || rowHas('header');
  if (has('index')) {
    cell.backgroundColor = MUTED_BACKGROUND;
    cell.textColor = MUTED_TEXT;
  } else if (has('modify')) {
    cell.backgroundColor = CHANGED;
    cell.fontWeight = 'bold';
  } else if (rowHas('add')) cell.backgroundColor = ADDED;
  else if (rowHas('remove')) cell.backgroundColor = REMOVED;
  else if (rowHas('move')) cell.backgroundColor = CHANGED;
  else if (header) {
    cell.backgroundColor = MUTED_BACKGROUND;
    cell.textColor = MUTED_TEXT;
  } else if (has('gap') || rowHas('gap')) cell.textColor = MUTED_TEXT;
  if (header) cell.fontWeight = 'bold';
  return cell;
}

/**
 * Rows of the table head except the column-number row, then the body rows; the
 * action column is left out and every row is padded to the longest.
 */
export function styledCellTable(html: string): StyledCell[][] {
  const rows: StyledCell[][] = [];
  for (const row of html.matchAll(ROW)) {
    const rowClasses = (row[1] ?? '').split(/\s+/).filter(Boolean);
    if (rowClasses.includes('index')) continue;
    const cells: StyledCell[] = [];
    let k = 0;
    for (const cell of row[2].matchAll(CELL)) {
      if (k++ === 1) continue;
      const classes = (cell[2] ?? '').split(/\s+/).filter(Boolean);
      cells.push(styled(cellValue(cell[3]), cell[1], classes, rowClasses));
    }
    rows.push(cells);
  }
  const width = rows.reduce((w, r) => Math.max(w, r.length), 0);
  for (const r of rows) while (r.length < width) r.push({ value: '' });
  return rows;
}
