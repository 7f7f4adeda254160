/** Kinds of change every comparison tool reports, in the order of the filter chips. */
export const CHANGE_KINDS = [
  'REPLACED',
  'INSERTED',
  'DELETED',
  'MOVED',
  'RENUMBERED',
  'FORMATTED',
  'GRAPHIC',
] as const;

export type ChangeKind = (typeof CHANGE_KINDS)[number];

export const DEFAULT_KIND_LABELS: Readonly<Record<ChangeKind, string>> = Object.freeze({
  REPLACED: 'REPLACED',
  INSERTED: 'INSERTED',
  DELETED: 'DELETED',
  MOVED: 'MOVED',
  RENUMBERED: 'RENUMBERED',
  FORMATTED: 'FORMATTED',
  GRAPHIC: 'IMAGE',
});

export type KindColours = { background: string; ink: string };

/** Badge colours, as variables of the colour set. */
export const KIND_COLOURS: Readonly<Record<ChangeKind, KindColours>> = Object.freeze({
  REPLACED: { background: 'var(--amber-bg)', ink: 'var(--amber-ink)' },
  INSERTED: { background: 'var(--ins-bg)', ink: 'var(--ins-ink)' },
  DELETED: { background: 'var(--del-bg)', ink: 'var(--del-ink)' },
  MOVED: { background: 'var(--move-bg)', ink: 'var(--move-ink)' },
  RENUMBERED: { background: 'var(--amber-bg)', ink: 'var(--amber-ink)' },
  FORMATTED: { background: 'var(--fmt-bg)', ink: 'var(--fmt-ink)' },
  GRAPHIC: { background: 'var(--panel-2)', ink: 'var(--ink-2)' },
});

export type KindLabels = Partial<Record<ChangeKind, string>>;

/** The default labels with a producer's own labels laid over them. */
export function kindLabels(own?: KindLabels): Record<ChangeKind, string> {
  return { ...DEFAULT_KIND_LABELS, ...own };
}

/** Shown by the compare buttons while a comparison runs. */
export const COMPARING_LABEL = 'Comparing…';
