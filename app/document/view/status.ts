/** The status bar's texts for a document comparison. */
import { mainMark } from './marks';
import type { ChangeRecord } from './types';

const UNCOUNTED = new Set(['MOVED', 'RENUMBERED', 'FORMATTED', 'GRAPHIC']);

export type StatusInput = {
  comparing: boolean;
  /** The changes of the shown result, or null before a comparison. */
  changes: readonly ChangeRecord[] | null;
  /** Page count of the modified document. */
  pageCount: number;
};

export function wordCounts(changes: readonly ChangeRecord[]): { removed: number; added: number } {
  let removed = 0;
  let added = 0;
  for (const c of changes) {
    if (UNCOUNTED.has(c.kind)) continue;
    removed += c.range.a1 - c.range.a0;
    added += c.range.b1 - c.range.b0;
  }
  return { removed, added };
}

/** The status bar's summary texts, in order. */
export function statusTexts({ comparing, changes, pageCount }: StatusInput): string[] {
  if (!changes || comparing) {
    return ['— words removed', '— words added', comparing ? 'Comparing…' : 'No comparison yet'];
  }
  const { removed, added } = wordCounts(changes);
  const pages = new Set(changes.map((c) => mainMark(c).page)).size;
  return [
    `−${removed} words removed`,
    `+${added} words added`,
    `${changes.length} ${changes.length === 1 ? 'change' : 'changes'}`,
    `${pages} of ${pageCount} ${pageCount === 1 ? 'page' : 'pages'}`,
  ];
}

/** The change stepper's position text. */
export const changePosition = (index: number, count: number): string =>
  count === 0 ? '0 of 0' : `${index + 1} of ${count}`;
