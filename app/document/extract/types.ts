/** The positioned words and pictures taken from a PDF's pages. */
import type { WordToken } from '../engine/types';

/** A page at scale 1, in PDF points. */
export interface PageSize {
  width: number;
  height: number;
}

// Words and pictures travel to the comparison worker as they are.
export type { WordToken, FigureRecord } from '../engine/types';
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
