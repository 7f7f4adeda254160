/** Word extraction from a PDF document's text items, page by page. */
import type { PDFDocumentProxy, PDFPageProxy } from 'pdfjs-dist';
import type { DocumentText, WordToken, PageSize } from './types';

export interface ExtractOptions {
  /** Also fill the style table (font, size, colour per word). */
  rich?: boolean;
}

export async function extractPage(
  _page: PDFPageProxy,
  _pageNumber: number,
): Promise<{ size: PageSize; tokens: WordToken[]; lines: string[] }> {
  throw new Error('not yet');
}

export async function extractText(
  _doc: PDFDocumentProxy,
  _options: ExtractOptions = {},
): Promise<DocumentText> {
  throw new Error('not yet');
}
