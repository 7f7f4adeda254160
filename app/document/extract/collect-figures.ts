/** The pictures drawn on every page of a document, with their boxes and fingerprints. */
import type { PDFDocumentProxy } from 'pdfjs-dist';
import type { FigureRecord } from './types';

export async function collectFigures(_doc: PDFDocumentProxy): Promise<FigureRecord[]> {
  throw new Error('not yet');
}
