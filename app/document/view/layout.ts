/** Where the pages of one column sit at a zoom, and which of them are built. */
import type { PageSize } from './types';

export const PAGE_GAP = 14;

export type PageBox = { top: number; width: number; height: number };

/** Pages stacked top to bottom with a gap between them, each its size in points × zoom / 100. */
export function pageBoxes(sizes: readonly PageSize[], zoom: number): PageBox[] {
  const factor = zoom / 100;
  let top = 0;
  return sizes.map((s) => {
    const box = { top, width: s.width * factor, height: s.height * factor };
    top += box.height + PAGE_GAP;
    return box;
  });
}

/** Height of the stack without the gap after the last page. */
export function stackHeight(boxes: readonly PageBox[]): number {
  const last = boxes.at(-1);
  return last ? last.top + last.height : 0;
}

export function stackWidth(boxes: readonly PageBox[]): number {
  return boxes.reduce((w, b) => Math.max(w, b.width), 0);
}

/** Index of the first box whose bottom is below `y` (binary search). */
function firstBelow(boxes: readonly PageBox[], y: number): number {
  let lo = 0;
  let hi = boxes.length;
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    if (boxes[mid].top + boxes[mid].height <= y) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

/**
 * 1-based numbers of the pages that meet the band from one view height above the scroll
 * position to two view heights below it.
 */
export function bandPages(
  boxes: readonly PageBox[],
  scrollTop: number,
  viewHeight: number,
): number[] {
  const from = scrollTop - viewHeight;
  const to = scrollTop + 2 * viewHeight;
  const pages: number[] = [];
  const first = firstBelow(boxes, from);
  // The page at the scroll position is built even before the view has a height.
  for (let i = first; i < boxes.length && (boxes[i].top < to || i === first); i++) {
    pages.push(i + 1);
  }
  return pages;
}

/** The last page whose top is at most the scroll position + the gap (1 for an empty stack). */
export function pageAt(boxes: readonly PageBox[], scrollTop: number): number {
  let lo = 0;
  let hi = boxes.length;
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    if (boxes[mid].top <= scrollTop + PAGE_GAP) lo = mid + 1;
    else hi = mid;
  }
  return Math.max(1, lo);
}

/** A scroll place kept across a zoom change: the page and the offset as a fraction of its height. */
export type ScrollAnchor = { page: number; fraction: number };

export function anchorOf(boxes: readonly PageBox[], scrollTop: number): ScrollAnchor {
  const page = pageAt(boxes, scrollTop);
  const box = boxes[page - 1];
  if (!box || box.height <= 0) return { page, fraction: 0 };
  return { page, fraction: (scrollTop - box.top) / box.height };
}

export function scrollOfAnchor(boxes: readonly PageBox[], anchor: ScrollAnchor): number {
  const box = boxes[anchor.page - 1];
  if (!box) return 0;
  return Math.max(0, box.top + anchor.fraction * box.height);
}

/** Scroll position that puts a page-fraction y of a page one third of the view below its top. */
export function scrollToPlace(
  boxes: readonly PageBox[],
  page: number,
  y: number,
  viewHeight: number,
): number {
  const box = boxes[page - 1];
  if (!box) return 0;
  return Math.max(0, box.top + y * box.height - viewHeight / 3);
}

/** Fit factor: the view's width less 28 px over the widest page, or 1 without pages. */
export function fitFactor(viewWidth: number, widestPage: number): number {
  if (!(widestPage > 0) || !(viewWidth > 0)) return 1;
  return (viewWidth - 28) / widestPage;
}
