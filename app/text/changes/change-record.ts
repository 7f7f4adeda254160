import type { ChangeKind } from './change-kinds';

/** A rectangle on a page, in fractions of the page (origin top-left, y downwards). */
export type PageRect = { page: number; x: number; y: number; w: number; h: number };

/** Where a change shows on one side of a document comparison. */
export type PageMark = {
  page: number;
  rects: PageRect[];
  /** The side has no words; the single rectangle is an insertion caret. */
  caret: boolean;
  /** The side shows the partner place of a move. */
  ghost?: boolean;
};

/** Word ranges [a0, a1) of the original and [b0, b1) of the modified word sequence. */
export type WordRange = { a0: number; a1: number; b0: number; b1: number };

export type FormatDetail =
  | { t: 'font'; from: string; to: string }
  | { t: 'size'; from: number; to: number }
  | { t: 'color'; from: string; to: string }
  | { t: 'bold'; on: boolean }
  | { t: 'italic'; on: boolean };

export type GraphicSize = { w: number; h: number };

export type GraphicChange = {
  change: 'added' | 'removed' | 'replaced' | 'moved' | 'resized';
  from?: GraphicSize;
  to?: GraphicSize;
  /** The new page when a moved or resized picture changed page. */
  page?: number;
};

/** One difference of two documents, as the document tool's worker reports it. */
export type ChangeRecord = {
  kind: ChangeKind;
  label: string;
  before: string;
  after: string;
  range: WordRange;
  original: PageMark;
  modified: PageMark;
  /** FORMATTED: the words whose formatting changed. */
  span?: WordRange;
  format?: { details: FormatDetail[]; everywhere: boolean };
  /** RENUMBERED: ranges of the renumbered list markers. */
  parts?: WordRange[];
  list?: { count: number; restyled: boolean };
  /** MOVED: "from" is the old place, "to" the new; `pair` indexes the partner record. */
  move?: { role: 'from' | 'to'; page: number; pair: number };
  graphic?: GraphicChange;
};

/** Longest side text a record carries before it is cut. */
export const RECORD_TEXT_LIMIT = 90;

/** A side's words cut to 89 characters plus "…" when longer than 90. */
export function cutRecordText(text: string): string {
  if (text.length <= RECORD_TEXT_LIMIT) return text;
  let end = RECORD_TEXT_LIMIT - 1;
  // Never keep half of a surrogate pair.
  const last = text.charCodeAt(end - 1);
  if (last >= 0xd800 && last <= 0xdbff) end -= 1;
  return `${text.slice(0, end)}…`;
}

/** "before → after" when both exist, else whichever exists, else "(empty)". */
export function recordLabel(before: string, after: string): string {
  if (before && after) return `${before} → ${after}`;
  return before || after || '(empty)';
}
