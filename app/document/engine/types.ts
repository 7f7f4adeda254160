// Records exchanged with the document comparison worker.

/** One word of a page, positions as fractions of the page (top-left origin, y down). */
export interface WordToken {
  /** 1-based page number. */
  page: number;
  /** The word in NFKC form, without white space. */
  text: string;
  x: number;
  y: number;
  w: number;
  h: number;
  /** True for a superscript word (reference marks, footnote numbers). */
  sup?: boolean;
  /** Index into the document's style table (rich extraction only). */
  s?: number;
}

/** One picture occurrence on a page. */
export interface FigureRecord {
  page: number;
  /** Box clipped to the page, as fractions of the page. */
  x: number;
  y: number;
  w: number;
  h: number;
  /** Unclipped size on the page in points. */
  pt: { w: number; h: number };
  /** 32 × 32 luminance grid (0..255) in row order, 1024 values. */
  thumb: number[] | Uint8Array;
  /** Mean red, green and blue, each 0..255. */
  rgb: [number, number, number] | number[];
}

export interface Hunk {
  a0: number;
  a1: number;
  b0: number;
  b1: number;
}

export interface PageRect {
  page: number;
  x: number;
  y: number;
  w: number;
  h: number;
}

/** Where a change shows on one side. */
export interface PageMark {
  page: number;
  rects: PageRect[];
  caret: boolean;
  ghost?: boolean;
}

export type ChangeKind =
  'REPLACED' | 'INSERTED' | 'DELETED' | 'MOVED' | 'RENUMBERED' | 'FORMATTED' | 'GRAPHIC';

export type GraphicChange = 'added' | 'removed' | 'replaced' | 'moved' | 'resized';

export interface ChangeRecord {
  kind: ChangeKind;
  label: string;
  before: string;
  after: string;
  range: Hunk;
  original: PageMark;
  modified: PageMark;
  graphic?: {
    change: GraphicChange;
    from?: { w: number; h: number };
    to?: { w: number; h: number };
    page?: number;
  };
  // Filled by later steps (moved text, list numbering, formatting).
  span?: Hunk;
  format?: { details: unknown[]; everywhere: boolean };
  parts?: Hunk[];
  list?: { count: number; restyled: boolean };
  move?: { role: 'from' | 'to'; page: number; pair: number };
}

/** A page of each document shown side by side; null where one side has no page. */
export interface PagePair {
  original: number | null;
  modified: number | null;
}

export interface IgnoreOptions {
  headersFooters: boolean;
  footnotes: boolean;
}

/** Compare request. Without `ignore` the token lists are compared as given. */
export interface CompareRequest {
  original: WordToken[];
  modified: WordToken[];
  pageCounts: { original: number; modified: number };
  rich: { moved: boolean; lists: boolean; formatting: boolean; images: boolean };
  styles?: { original: unknown[]; modified: unknown[] };
  figures?: { original: FigureRecord[]; modified: FigureRecord[] };
  /**
   * Removes running headers/footers and footnotes from both token lists before
   * aligning them; the reply's ranges then count words of the filtered lists
   * (use filterTokens() to get the same lists on the view side).
   */
  ignore?: IgnoreOptions;
}

export type CompareReply =
  { t: 'ok'; changes: ChangeRecord[]; pages: PagePair[] } | { t: 'e'; d: string };
