/** pdf.js, set up to load everything it needs from the application's own files. */
export { getPdfjs, documentParams, type Pdfjs } from './pdfjs';
