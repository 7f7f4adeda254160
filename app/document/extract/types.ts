/** The positioned words and pictures taken from a PDF's pages. */

/** A page at scale 1, in PDF points. */
export interface PageSize {
  width: number;
  height: number;
}

/** One word of a page; the box is in page fractions, top-left origin, y downwards. */
export interface WordToken {
  page: number;
  text: string;
  x: number;
  y: number;
  w: number;
  h: number;
  sup?: true;
  /** Index into the document's style table (rich extraction only). */
  s?: number;
}

/** One entry of a document's style table. */
export interface TextStyle {
  font: string;
  bold: boolean;
  italic: boolean;
  size: number;
  /** "#rrggbb", or "" when the colour cannot be told. */
  color: string;
}

export interface DocumentText {
  sizes: PageSize[];
  tokens: WordToken[];
  /** The text lines joined with line feeds. */
  text: string;
  source: 'native' | 'ocr';
  styles?: TextStyle[];
}

/** One picture drawn on a page. */
export interface FigureRecord {
  page: number;
  /** Box clipped to the page, in page fractions. */
  x: number;
  y: number;
  w: number;
  h: number;
  /** Unclipped size on the page in points. */
  pt: { w: number; h: number };
  /** 32 × 32 luminance grid, row by row. */
  thumb: number[];
  rgb: [number, number, number];
}
