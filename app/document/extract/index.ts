/** Words and pictures of a PDF, for the document comparison. */
export type { PageSize, WordToken, TextStyle, DocumentText, FigureRecord } from './types';
export { extractText, extractPage, type ExtractOptions } from './extract-text';
export { collectFigures } from './collect-figures';
export { hasText, noTextWarning } from './no-text';
