/** Test support: pdf.js's Node build as the renderer, and small PDFs made with pdf-lib. */
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { PDFDocument, StandardFonts } from 'pdf-lib';
import type { OpenPdfDeps } from './open-pdf';

const fontFolder = fileURLToPath(
  new URL('../../../node_modules/pdfjs-dist/standard_fonts/', import.meta.url),
);

export const nodeRenderer: OpenPdfDeps = {
  load: async (data) => {
    const pdfjs = await import('pdfjs-dist/legacy/build/pdf.mjs');
    const task = pdfjs.getDocument({
      data,
      isEvalSupported: false,
      standardFontDataUrl: fontFolder,
      verbosity: 0,
    });
    return task as unknown as Awaited<ReturnType<NonNullable<OpenPdfDeps['load']>>>;
  },
};

export function fixture(name: string): Uint8Array {
  return new Uint8Array(readFileSync(fileURLToPath(new URL(`fixtures/${name}`, import.meta.url))));
}

/** One A4 page per entry, each line of text drawn in Helvetica; an empty entry is a blank page. */
export async function makePdf(pages: string[][]): Promise<Uint8Array> {
  const doc = await PDFDocument.create();
  const font = await doc.embedFont(StandardFonts.Helvetica);
  for (const lines of pages) {
    const page = doc.addPage([595.28, 841.89]);
    lines.forEach((line, i) => page.drawText(line, { x: 72, y: 760 - 18 * i, size: 12, font }));
  }
  return doc.save();
}
