// Comments on diff-table rows: their anchor, quote, and where they show in the
// text view (the line of row position p is line p + 1 on each side).

import type { Comment, TextAnchor, Thread } from '$lib/toolbar';
import { anchorKey } from '$lib/toolbar';
import { splitRowId } from './row-id';

/** A row comment's anchor: the row id as line, on the modified side. */
export function rowAnchor(rowId: number): TextAnchor {
  return {
    kind: 'text',
    side: 'modified',
    startLineNumber: rowId,
    startColumn: 1,
    endLineNumber: rowId,
    endColumn: 1,
  };
}

/** The row's non-empty cell texts from the third cell on, joined by ", ". */
export function rowQuote(row: Element | null): string {
  if (!row) return '';
  return [...row.children]
    .slice(2)
    .map((cell) => (cell.textContent ?? '').trim())
    .filter((t) => t !== '')
    .join(', ');
}

/**
 * Row comments placed in the text view: on the original side at the original
 * row's line and on the modified side at the modified row's line, with the
 * row thread's marker number.
 */
export function textViewComments(
  comments: readonly Comment[],
  threads: readonly Thread[],
): { comments: Comment[]; numbers: Map<string, number> } {
  const numberOf = new Map(threads.map((t) => [t.key, t.number]));
  const out: Comment[] = [];
  const numbers = new Map<string, number>();
  for (const c of comments) {
    if (c.detached || c.anchor.kind !== 'text') continue;
    const n = numberOf.get(anchorKey(c));
    const rows = splitRowId(c.anchor.startLineNumber);
    for (const side of ['original', 'modified'] as const) {
      const row = rows[side];
      if (row === null) continue;
      const line = row + 1;
      const placed: Comment = {
        ...c,
        id: `${c.id}:${side}`,
        anchor: { ...c.anchor, side, startLineNumber: line, endLineNumber: line },
      };
      out.push(placed);
      if (n !== undefined) numbers.set(anchorKey(placed), n);
    }
  }
  return { comments: out, numbers };
}
