/** Which side of a change leads, and the colours its highlights take. */
import type { ChangeKind } from '$lib/text/changes';
import type { ChangeRecord, DocSide, HighlightTone, PageMark } from './types';

/** The modified mark unless it is a caret, a ghost or empty; else the original mark. */
export function mainSide(change: ChangeRecord): DocSide {
  const m = change.modified;
  return !m.caret && !m.ghost && m.rects.length > 0 ? 'modified' : 'original';
}

export const mainMark = (change: ChangeRecord): PageMark => change[mainSide(change)];

/** The kind whose colours a change is drawn in. */
export function toneKind(change: ChangeRecord): ChangeKind {
  if (change.kind !== 'GRAPHIC') return change.kind;
  switch (change.graphic?.change) {
    case 'added':
      return 'INSERTED';
    case 'removed':
      return 'DELETED';
    case 'moved':
      return 'MOVED';
    default:
      return 'REPLACED';
  }
}

const TONES: Record<ChangeKind, HighlightTone> = {
  INSERTED: 'added',
  DELETED: 'removed',
  REPLACED: 'changed',
  RENUMBERED: 'changed',
  MOVED: 'moved',
  FORMATTED: 'formatted',
  GRAPHIC: 'changed',
};

export const highlightTone = (change: ChangeRecord): HighlightTone => TONES[toneKind(change)];

/** Fill and edge colours of each tone, as variables of the colour set (theme and palette). */
export const TONE_COLOURS: Readonly<Record<HighlightTone, { fill: string; edge: string }>> = {
  added: { fill: 'var(--ins-bg)', edge: 'var(--ins)' },
  removed: { fill: 'var(--del-bg)', edge: 'var(--del)' },
  changed: { fill: 'var(--amber-bg)', edge: 'var(--amber)' },
  moved: { fill: 'var(--move-bg)', edge: 'var(--move)' },
  formatted: { fill: 'var(--fmt-bg)', edge: 'var(--fmt)' },
};
