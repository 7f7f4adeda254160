/** Test support: small PDFs made with pdf-lib, opened with pdf.js's Node build. */
import { fileURLToPath } from 'node:url';
import type { PDFDocumentProxy } from 'pdfjs-dist';

const fontFolder = fileURLToPath(
  new URL('../../../node_modules/pdfjs-dist/standard_fonts/', import.meta.url),
);

export async function openTestPdf(bytes: Uint8Array, password?: string): Promise<PDFDocumentProxy> {
  const pdfjs = await import('pdfjs-dist/legacy/build/pdf.mjs');
  const task = pdfjs.getDocument({
    data: bytes.slice(),
    password,
    isEvalSupported: false,
    standardFontDataUrl: fontFolder,
    verbosity: 0,
  });
  return (await task.promise) as unknown as PDFDocumentProxy;
}
