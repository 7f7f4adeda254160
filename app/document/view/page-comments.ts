/** Page comments: their anchors, the page → thread number maps and the quote of a new one. */
import type { TextAnchor, Thread } from '$lib/toolbar';
import type { ChangeRecord, DocSide } from './types';

export const pageAnchor = (side: DocSide, page: number): TextAnchor => ({
  kind: 'text',
  side,
  startLineNumber: page,
  startColumn: 1,
  endLineNumber: page,
  endColumn: 1,
});

export const SIDE_NAMES: Record<DocSide, string> = { original: 'Original', modified: 'Modified' };

/** Page number → thread number, for one side's attached page comments. */
export function commentedPages(threads: readonly Thread[], side: DocSide): Map<number, number> {
  const pages = new Map<number, number>();
  for (const t of threads) {
    if (t.detached || t.anchor.kind !== 'text' || t.anchor.side !== side) continue;
    if (!pages.has(t.anchor.startLineNumber)) pages.set(t.anchor.startLineNumber, t.number);
  }
  return pages;
}

/** The thread anchored to a side's page, if any. */
export const pageThread = (
  threads: readonly Thread[],
  side: DocSide,
  page: number,
): Thread | undefined =>
  threads.find(
    (t) =>
      !t.detached &&
      t.anchor.kind === 'text' &&
      t.anchor.side === side &&
      t.anchor.startLineNumber === page,
  );

/** The label of the first change with rectangles on that side's page. */
export function pageQuote(
  changes: readonly ChangeRecord[],
  side: DocSide,
  page: number,
): string | undefined {
  return changes.find((c) => c[side].rects.some((r) => r.page === page))?.label;
}

export function commentLocation(thread: Thread): string {
  return thread.anchor.kind === 'text' ? `Page ${thread.anchor.startLineNumber}` : '';
}

/** Where an exported comment sits: "Original · Page 3". */
export const exportLocation = (side: DocSide, page: number): string =>
  `${SIDE_NAMES[side]} · Page ${page}`;
