/** The records the page views work on. */
import type { ChangeRecord, PageRect } from '$lib/text/changes';

export type { ChangeRecord, PageMark, PageRect } from '$lib/text/changes';
export type DocSide = 'original' | 'modified';

export type PageSize = { width: number; height: number };

/** One positioned word; box in fractions of its page, origin top-left. */
export type WordToken = {
  page: number;
  text: string;
  x: number;
  y: number;
  w: number;
  h: number;
  sup?: boolean;
};

export type PagePair = { original: number | null; modified: number | null };

/** The result the view shows. */
export type DocResult = { changes: ChangeRecord[]; pages: PagePair[] };

/** A highlighted place on a page, drawn with its kind's colours. */
export type Highlight = {
  rect: PageRect;
  tone: HighlightTone;
  active: boolean;
  /** Drawn with a transparent fill and the coloured edge. */
  ghost?: boolean;
};

export type HighlightTone = 'added' | 'removed' | 'changed' | 'moved' | 'formatted';
