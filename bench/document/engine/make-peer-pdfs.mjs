// The benchmark's two documents as PDFs for the peer (pdftotext + git diff):
// the plain texts written by `document_bench --write DIR` (one line per text
// line, a form feed between pages) set in Helvetica 10 pt, one A4 page per page.
// Usage: node bench/document/engine/make-peer-pdfs.mjs DIR
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../../..');
const { PDFDocument, StandardFonts } = createRequire(join(root, 'package.json'))('pdf-lib');
const dir = process.argv[2];

for (const name of ['original', 'modified']) {
  const pages = readFileSync(join(dir, `${name}.txt`), 'utf8').split('\f');
  const pdf = await PDFDocument.create();
  const font = await pdf.embedFont(StandardFonts.Helvetica);
  for (const text of pages) {
    const page = pdf.addPage([595, 842]);
    text
      .split('\n')
      .filter((line) => line !== '')
      .forEach((line, i) => page.drawText(line, { x: 40, y: 800 - i * 15, size: 10, font }));
  }
  writeFileSync(join(dir, `${name}.pdf`), await pdf.save());
}
