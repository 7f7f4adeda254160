/** pdf.js, set up to load everything it needs from the application's own files. */
export { getPdfjs, documentParams, type Pdfjs } from './pdfjs';
export { addStreamIteration } from './stream-iterator';
export { PDFJS_ASSET_BASE, PDFJS_ASSET_FOLDERS } from './assets';
export { renderPage, RENDER_FAILED, type PageRender } from './render-page';
